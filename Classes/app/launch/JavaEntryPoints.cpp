/*
 * Turns calls from the Java activity into calls on the share dialog and the screen capture; a zero
 * argument does nothing.
 */
#include "app/launch/JavaEntryPoints.h"

#include "app/platform/Facebook.h"
#include "app/platform/ScreenCapture.h"

extern "C" {

void Java_com_halvex_grenmoorTales_Pommelin_callCppMethod(void*, void*, long long arg) {
    if (arg != 0) Facebook::hideShareDialog();
}

void Java_com_halvex_grenmoorTales_Pommelin_callScreenCapture(void*, void*, long long arg) {
    if (arg != 0) ScreenCapture::takeSnapshot();
}

}  // extern "C"
