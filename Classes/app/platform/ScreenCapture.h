#pragma once

#include <string>

// Renders the running scene into "qz_screenshot.jpg" in the user's writable directory.
class ScreenCapture {
public:
    static constexpr const char* kFileName = "qz_screenshot.jpg";

    // Captures and answers the file's full path; "" when the picture could not be written.
    static std::string takeSnapshot();
    // The path a capture writes, without capturing.
    static std::string getScreenshotPath();
};
