/*
 * Moves data between files, text and RapidJSON documents. readJsonFile chains the raw read and the
 * parse, and puts the path in front of the parser's message so one error line names both file and
 * offset.
 */
#include "JsonText.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace devserver {

bool readTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file sets the fail bit on buffer, not on in, so it still reads as an empty string
    // with a true result.
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

bool parseJson(std::string_view text, rapidjson::Document& doc, std::string& error) {
    // Parse copies strings into doc, so the text may be freed afterwards, as the local one in
    // readJsonFile is.
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError()) {
        error = std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " at offset " +
                std::to_string(doc.GetErrorOffset());
        return false;
    }
    return true;
}

bool readJsonFile(const std::string& path, rapidjson::Document& doc, std::string& error) {
    std::string text;
    if (!readTextFile(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    if (!parseJson(text, doc, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::string toJsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool writeTextFileAtomically(const std::string& path, std::string_view text) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushing brings a late write error into the stream state, where the next check sees it
        // before the old file is replaced.
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::permissions(temp, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    // Until this rename path is untouched, so the earlier failures leave the old content in place.
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace devserver
