#pragma once

#include <clocale>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Switches the process to a German locale (decimal comma) for one scope. When the system
// has none, one is compiled once into /tmp with localedef; available() is false when that
// is impossible too, and the test skips.
class GermanLocale {
public:
    GermanLocale() {
        available_ = trySet() || (buildPrivateCopy() && trySet());
    }
    ~GermanLocale() { std::setlocale(LC_ALL, "C"); }
    bool available() const { return available_; }

private:
    static bool trySet() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
            if (std::setlocale(LC_ALL, name)) return true;
        return false;
    }
    static bool buildPrivateCopy() {
        const std::string dir = "/tmp/vq-test-locales";
        const std::string target = dir + "/de_DE.UTF-8";
        struct stat st;
        if (::stat(target.c_str(), &st) != 0) {
            // Build beside the target and rename, so parallel test processes never see half a locale.
            const std::string temp = dir + "/build-" + std::to_string(::getpid());
            const std::string command = "mkdir -p " + dir + " && localedef -i de_DE -f UTF-8 " + temp +
                                        " >/dev/null 2>&1 && mv -T " + temp + " " + target +
                                        " 2>/dev/null; rm -rf " + temp;
            if (std::system(command.c_str()) != 0 && ::stat(target.c_str(), &st) != 0) return false;
        }
        ::setenv("LOCPATH", dir.c_str(), 1);
        return true;
    }

    bool available_ = false;
};
