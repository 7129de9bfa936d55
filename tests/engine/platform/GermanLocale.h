#pragma once

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Switches the C locale to German (decimal comma) for one test. When the system
// lacks the locale but has its source, it is generated once into a shared folder
// under /tmp (later test processes reuse it). available() is false when neither
// works; the test then skips.
class GermanLocale {
public:
    GermanLocale() {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            active_ = true;
            return;
        }
        std::string shared = "/tmp/vq-locales-" + std::to_string(getuid());
        if (!std::filesystem::exists(shared + "/de_DE.UTF-8") && !generate(shared)) return;
        setenv("LOCPATH", shared.c_str(), 1);
        usedLocPath_ = true;
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~GermanLocale() {
        std::setlocale(LC_ALL, "C");
        if (usedLocPath_) unsetenv("LOCPATH");
    }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    // The locale took effect: printf writes a decimal comma.
    bool available() const {
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        return active_ && std::string(probe) == "0,5";
    }

private:
    // Builds into a private folder, then renames into place so no process sees half a locale.
    static bool generate(const std::string& shared) {
        if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE")) return false;
        std::error_code ec;
        std::filesystem::create_directories(shared, ec);
        std::string tmpl = shared + "/build-XXXXXX";
        if (!mkdtemp(tmpl.data())) return false;
        std::string cmd = "localedef -i de_DE -f UTF-8 " + tmpl + "/de_DE.UTF-8 >/dev/null 2>&1";
        bool built = std::system(cmd.c_str()) == 0;
        if (built) std::filesystem::rename(tmpl + "/de_DE.UTF-8", shared + "/de_DE.UTF-8", ec);
        std::filesystem::remove_all(tmpl, ec);
        return std::filesystem::exists(shared + "/de_DE.UTF-8");
    }

    bool active_ = false;
    bool usedLocPath_ = false;
};
