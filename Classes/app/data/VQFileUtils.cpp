#include "app/data/VQFileUtils.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace {

const char* const kLogTag = "VQFileUtils";

bool writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

VQFileUtils* VQFileUtils::create() { return engine::createWith<VQFileUtils>(); }

std::string VQFileUtils::writablePathForUser() { return engine::Files::shared().writablePath(); }

std::string VQFileUtils::writablePathForApp() {
    const std::string path = writablePathForUser() + "AppData/";
    createDirectory(path);
    return path;
}

std::string VQFileUtils::writablePathForAppDebug() {
    const std::string path = writablePathForUser() + "AppDataDebug/";
    createDirectory(path);
    return path;
}

std::string VQFileUtils::getFileNameFromPath(const std::string& path) {
    size_t pos = path.rfind('/');
    if (pos == std::string::npos) pos = path.rfind('\\');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

bool VQFileUtils::createDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    struct stat st;
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool VQFileUtils::deleteFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool VQFileUtils::writeData(const std::string& path, const void* bytes, size_t length) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = length == 0 || std::fwrite(bytes, 1, length, file) == length;
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

bool VQFileUtils::writeFileAtomically(const std::string& path, const std::string& bytes, unsigned mode) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) {
        engine::Log::error(kLogTag, "cannot create " + temp);
        return false;
    }
    // A temporary file left by an earlier crash keeps its old mode; set ours.
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    ok = ok && writeAll(fd, bytes.data(), bytes.size());
    ok = ok && engine::Files::shared().syncToDisk(fd, path);
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        engine::Log::error(kLogTag, "save failed, previous file kept: " + path);
    }
    return ok;
}

bool VQFileUtils::copyFiles(const std::string& from, const std::string& to) {
    std::string bytes;
    if (!engine::Files::shared().readBytes(from, bytes) || bytes.empty()) return false;
    return writeData(to, bytes.data(), bytes.size());
}

bool VQFileUtils::isDownloadFilesExist() {
    engine::Files& files = engine::Files::shared();
    for (const char* name :
         {"images/character_skin/base/10011.png", "ccbi/tutorial/BattleTutoLayer.ccbi", "sounds/mapping.plist"})
        if (!files.exists(name)) return false;
    return true;
}
