#pragma once

// The functions the activity calls into the library. The environment and object
// arguments are the platform's and are not used.
extern "C" {
// A non-zero argument closes the share dialog (and turns touch dispatch back on).
void Java_com_halvex_grenmoorTales_Pommelin_callCppMethod(void* env, void* thiz, long long arg);
// A non-zero argument renders the running scene to "qz_screenshot.jpg" in the writable path.
void Java_com_halvex_grenmoorTales_Pommelin_callScreenCapture(void* env, void* thiz, long long arg);
}
