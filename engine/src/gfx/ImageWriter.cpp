/*
 * Writes a single-colour image of a given size to disk as JPEG or PNG; no pixel buffer comes in,
 * just one fill colour repeated over every row. Both writers fill a ".tmp" file beside the target
 * and, once it has closed without error, pass it to a shared rename step, so a failed write leaves
 * an earlier picture at the path as it was. JPEG is streamed through libjpeg row by row, while PNG
 * is assembled in memory with zlib doing the compression and checksums. Failures are logged and
 * returned as false.
 */
#include "engine/gfx/ImageWriter.h"

#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// tmp must already be closed. It lies in the same directory as path, so the rename needs no
// copying between file systems. noteWritten waits for the rename, since before it the new data is
// not yet at path.
bool commit(const std::string& tmp, const std::string& path) {
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        Log::engine("image: cannot rename into " + path);
        return false;
    }
    Files::shared().noteWritten(path);
    return true;
}

// Most significant byte first, as PNG stores its integers: 258 goes out as 00 00 01 02.
void putBe32(std::string& out, uint32_t v) {
    out.push_back(char(v >> 24));
    out.push_back(char(v >> 16));
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}

// The length counts the data alone, but the CRC covers the type as well, hence the joined body.
// type must supply four characters, and empty data is fine: IEND gets length 0 and a CRC over its
// type.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBe32(out, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    putBe32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// libjpeg's default error handler exits the process; ours jumps back instead.
struct JpegErrors {
    // Must stay the first member: libjpeg hands back a pointer to mgr, and onJpegError casts it to
    // the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf back;
};

// libjpeg requires that error_exit does not return, so this jumps into the setjmp branch of
// writeJpeg.
void onJpegError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->back, 1); }

}  // namespace

bool ImageWriter::writeJpeg(const std::string& path, int width, int height, Rgba8 fill, int quality) {
    // 65500 is libjpeg's own limit for either side.
    if (width <= 0 || height <= 0 || width > 65500 || height > 65500) {
        Log::engine("image: refused JPEG size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    std::string tmp = path + ".tmp";
    FILE* file = std::fopen(tmp.c_str(), "wb");
    if (!file) {
        Log::engine("image: cannot open " + tmp);
        return false;
    }
    // One row serves every scanline. It is built before setjmp because longjmp runs no
    // destructors; this way the error branch returns normally and frees it.
    std::vector<JSAMPLE> row(size_t(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[size_t(x) * 3] = fill.r;
        row[size_t(x) * 3 + 1] = fill.g;
        row[size_t(x) * 3 + 2] = fill.b;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = onJpegError;
    // Gives 0 when armed and 1 when onJpegError jumps here. It has to be armed before the first
    // libjpeg call that can fail.
    if (setjmp(errors.back)) {
        jpeg_destroy_compress(&cinfo);
        std::fclose(file);
        std::remove(tmp.c_str());
        Log::engine("image: libjpeg failed writing " + tmp);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also reset the quality, so
    // jpeg_set_quality follows.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) jpeg_write_scanlines(&cinfo, rows, 1);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    bool ok = std::fflush(file) == 0;
    // fclose stands first so that the file is closed even when the flush failed. A full disk may
    // show up only at this point.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::remove(tmp.c_str());
        Log::engine("image: cannot write " + tmp);
        return false;
    }
    return commit(tmp, path);
}

bool ImageWriter::writePng(const std::string& path, int width, int height, Rgba8 fill) {
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
        Log::engine("image: refused PNG size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    std::string ihdr;
    putBe32(ihdr, uint32_t(width));
    putBe32(ihdr, uint32_t(height));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, deflate, no filter method, no interlace
    std::string raw;
    // Each row takes one filter byte plus four bytes a pixel: 3x2 needs 2 * (1 + 12) = 26 bytes.
    raw.reserve(size_t(height) * (1 + size_t(width) * 4));
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');  // filter type none
        for (int x = 0; x < width; ++x) {
            raw.push_back(char(fill.r));
            raw.push_back(char(fill.g));
            raw.push_back(char(fill.b));
            raw.push_back(char(fill.a));
        }
    }
    // Starts as the worst-case size; compress overwrites it with the real one, and the resize
    // below cuts off the unused tail.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                 uLong(raw.size())) != Z_OK) {
        Log::engine("image: PNG compression failed");
        return false;
    }
    packed.resize(packedSize);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", ihdr);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", "");

    std::string tmp = path + ".tmp";
    FILE* file = std::fopen(tmp.c_str(), "wb");
    if (!file) {
        Log::engine("image: cannot open " + tmp);
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::remove(tmp.c_str());
        Log::engine("image: cannot write " + tmp);
        return false;
    }
    return commit(tmp, path);
}

}  // namespace engine
