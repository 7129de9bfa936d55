#pragma once

#include <string>

namespace engine {

class RefArray;
class RefDict;
class RefObject;

// XML property lists. Reading turns every scalar into a StringValue (integer and
// real keep their element text; true and false give "true" and "false"; date and
// data keep their text), keeps dictionary order as in the document and decodes
// entities. Any error — a missing file, malformed XML, a binary plist, inverted
// bytes, the wrong root kind — answers null; the reader never throws and is safe on
// worker threads (results are autoreleased into the calling thread's pool).
//
// Writing emits the standard header and doctype: StringValue as string, IntValue as
// integer, FloatValue and DoubleValue as real (C-locale, shortest round-trip text),
// BoolValue as true/false, RefDict as dict (keys in order), RefArray as array. Any
// other value kind fails the whole write.
class Plist {
public:
    // Paths are resolved through Files.
    static RefDict* dictFromFile(const std::string& path);
    static RefArray* arrayFromFile(const std::string& path);
    static RefDict* dictFromBytes(const std::string& bytes);
    static RefArray* arrayFromBytes(const std::string& bytes);

    // Atomic (temporary file, sync, rename); false when it cannot be opened, a write
    // is short, the close or the rename fails, or a value cannot be written.
    static bool dictToFile(const RefDict* dict, const std::string& path, unsigned mode = 0644);
    static bool arrayToFile(const RefArray* array, const std::string& path);
    // The document text; false (out empty) when a value cannot be written.
    static bool dictToBytes(const RefDict* dict, std::string& out);
    static bool arrayToBytes(const RefArray* array, std::string& out);
};

}  // namespace engine
