/*
 * Native functions for the Java activity; extern "C" and the Java_package_Class_method names let
 * the runtime find them by symbol. An arg of zero does nothing.
 */
#include "app/JavaEntryPoints.h"

#include "app/Facebook.h"
#include "app/ScreenCapture.h"

extern "C" {

void Java_com_halvex_grenmoorTales_Pommelin_callCppMethod(void*, void*, long long arg) {
    if (arg != 0) Facebook::hideShareDialog();
}

void Java_com_halvex_grenmoorTales_Pommelin_callScreenCapture(void*, void*, long long arg) {
    if (arg != 0) ScreenCapture::takeSnapshot();
}

}  // extern "C"
