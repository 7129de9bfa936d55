/*
 * Checks that the pixel size and format of PNG and JPEG data are read from the header alone, and
 * that blank images are written correctly. Hand-built headers feed ImageHeader::parse directly,
 * both well-formed and damaged. Files from ImageWriter are read back through the same parser, and
 * the JPEG also goes through libjpeg as an independent decoder. Failed writes must return false
 * and leave an existing file as it was.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <jpeglib.h>

#include "engine/gfx/ImageHeader.h"
#include "engine/gfx/ImageWriter.h"
#include "engine/testing/Fixtures.h"
#include "support/EngineTest.h"

using namespace engine;

class ImageFiles : public EngineTest {};

TEST_F(ImageFiles, HeaderGivesPixelSizeOfPngAndJpeg) {
    struct Case {
        const char* name;
        std::string bytes;
        ImageFormat format;
        int width, height;
    };
    std::string jpegWithFill = Fixtures::jpegHeader(33, 17);
    // Offset 2 is just behind the start-of-image marker, so the parser meets FF FF FF before the
    // next marker code.
    jpegWithFill.insert(2, "\xFF\xFF", 2);  // fill bytes before a marker are legal
    const Case cases[] = {
        {"png", Fixtures::pngHeader(640, 1136), ImageFormat::PNG, 640, 1136},
        {"png 1x1", Fixtures::pngHeader(1, 1), ImageFormat::PNG, 1, 1},
        {"baseline jpeg", Fixtures::jpegHeader(320, 480), ImageFormat::JPEG, 320, 480},
        {"progressive jpeg", Fixtures::jpegHeader(77, 5, true), ImageFormat::JPEG, 77, 5},
        {"jpeg with fill bytes", jpegWithFill, ImageFormat::JPEG, 33, 17},
    };
    for (const auto& c : cases) {
        ImageHeader h = ImageHeader::parse(c.bytes);
        EXPECT_EQ(h.format, c.format) << c.name;
        EXPECT_EQ(h.width, c.width) << c.name;
        EXPECT_EQ(h.height, c.height) << c.name;
    }
}

TEST_F(ImageFiles, DamagedHeadersAreRefused) {
    std::string png = Fixtures::pngHeader(10, 10);
    std::string jpeg = Fixtures::jpegHeader(10, 10);
    // Strings containing a zero byte need the explicit length, or they would end there. A PNG
    // holds its width in bytes 16 to 19 and its height in 20 to 23, so the cut at 20 keeps the
    // width and loses the height. A JPEG segment length includes its own two bytes, so zero is
    // impossible and would keep a careless reader from moving on.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "hello, world"},
        {"png cut in the header", png.substr(0, 20)},
        {"png of zero width", Fixtures::pngHeader(0, 10)},
        {"png signature only", png.substr(0, 8)},
        {"jpeg without frame header", std::string("\xFF\xD8\xFF\xD9", 4)},
        {"jpeg cut in the frame header", jpeg.substr(0, 26)},
        {"jpeg segment length past the end", std::string("\xFF\xD8\xFF\xE0\xFF\xFF", 6)},
        {"jpeg segment of zero length", std::string("\xFF\xD8\xFF\xE0\x00\x00\xFF\xC0", 8)},
        {"jpeg scan before frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6)},
        {"jpeg soi only", std::string("\xFF\xD8", 2)},
    };
    for (const auto& c : cases) {
        ImageHeader h = ImageHeader::parse(c.bytes);
        EXPECT_FALSE(h.valid()) << c.name;
        // No partial result may leak out, even where the width could still be read.
        EXPECT_EQ(h.width, 0) << c.name;
    }
}

TEST_F(ImageFiles, WrittenJpegDecodesWithLibjpeg) {
    std::string path = env.writableRoot() + "blank.jpg";
    ASSERT_TRUE(ImageWriter::writeJpeg(path, 64, 48, Rgba8{10, 200, 30, 255}));
    std::string bytes = Fixtures::readFile(path);
    ImageHeader h = ImageHeader::parse(bytes);
    EXPECT_EQ(h.format, ImageFormat::JPEG);
    EXPECT_EQ(h.width, 64);
    EXPECT_EQ(h.height, 48);

    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler must be in place before the decompressor is created, since creation can
    // already report errors.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
    jpeg_start_decompress(&cinfo);
    // The output size is only known once decompression has started.
    std::vector<JSAMPLE> row(cinfo.output_width * cinfo.output_components);
    JSAMPROW rows[1] = {row.data()};
    int lines = 0;
    while (cinfo.output_scanline < cinfo.output_height) lines += int(jpeg_read_scanlines(&cinfo, rows, 1));
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    EXPECT_EQ(lines, 48);
    // Each scanline overwrites row, so this is the first pixel of the last line. JPEG is lossy,
    // hence the tolerance.
    EXPECT_NEAR(row[0], 10, 4);
    EXPECT_NEAR(row[1], 200, 4);
    EXPECT_NEAR(row[2], 30, 4);
    EXPECT_FALSE(std::ifstream(path + ".tmp").good());
}

TEST_F(ImageFiles, WrittenPngCarriesItsSize) {
    std::string path = env.writableRoot() + "blank.png";
    // Unequal sides, so a swapped width and height would be noticed.
    ASSERT_TRUE(ImageWriter::writePng(path, 7, 3, Rgba8{0, 0, 0, 0}));
    ImageHeader h = ImageHeader::parse(Fixtures::readFile(path));
    EXPECT_EQ(h.format, ImageFormat::PNG);
    EXPECT_EQ(h.width, 7);
    EXPECT_EQ(h.height, 3);
}

TEST_F(ImageFiles, WriteFailuresAnswerFalseAndKeepTheOldFile) {
    std::string path = env.writableRoot() + "keep.jpg";
    ASSERT_TRUE(ImageWriter::writeJpeg(path, 4, 4, Rgba8{}));
    std::string before = Fixtures::readFile(path);
    // Bad sizes are tried on the existing file itself, whose bytes must not change; the third
    // failure comes from a missing directory.
    EXPECT_FALSE(ImageWriter::writeJpeg(path, 0, 4, Rgba8{}));
    EXPECT_FALSE(ImageWriter::writePng(path, 4, -1, Rgba8{}));
    EXPECT_FALSE(ImageWriter::writeJpeg(env.writableRoot() + "no/such/dir/x.jpg", 4, 4, Rgba8{}));
    EXPECT_EQ(Fixtures::readFile(path), before);
}
