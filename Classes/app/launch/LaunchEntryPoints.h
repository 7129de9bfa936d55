#pragma once

// How the activity brings the library up. The environment and object arguments are the
// platform's and are not used.
extern "C" {
// Keeps the VM handle for every later call into the activity; answers JNI 1.4 (0x10004).
int JNI_OnLoad(void* vm, void* reserved);
// The renderer's native init: on its first call (the director has no drawing view yet) sets
// the frame size, creates the application delegate and starts the application loop, whose
// launch step attaches the view. Every later call does nothing.
void Java_com_halvex_grenmoorTales_PommelinRenderer_nativeInit(void* env, void* thiz, int width, int height);
}
