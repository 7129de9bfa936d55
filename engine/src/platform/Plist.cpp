/*
 * Converts between XML property lists and trees of reference-counted values. Reading parses the
 * bytes with pugixml, checks the strict plist shape and builds the tree recursively; one error
 * anywhere discards the whole tree. Writing walks a tree the same way, appending to a single
 * string that reaches the disk only once the document is complete. Scalars are read back as text
 * whatever their element was, so an integer 7 that is written returns as the string "7". Both
 * directions count depth from 0 at the root and share one limit.
 */
#include "engine/platform/Plist.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <typeinfo>

#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

const char* kTag = "plist";
// Deeper documents are refused, so a hostile file cannot exhaust the stack.
constexpr int kMaxDepth = 256;

// ---- reading ----------------------------------------------------------------

bool isBlank(const char* s) {
    // An empty string counts as blank, as the loop then has nothing to reject.
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
    return true;
}

// The character data of a leaf element; false when it holds elements.
bool leafText(pugi::xml_node node, std::string& out) {
    out.clear();
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        // Pieces are joined because CDATA splits the text into several nodes: a<![CDATA[b]]>c
        // yields "abc".
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
        else if (c.type() == pugi::node_element) return false;
    }
    return true;
}

// The element children of a container; false when non-blank text sits between them.
bool elementChildren(pugi::xml_node node, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        // The parser is told to keep whitespace-only text, so the line breaks and tabs between
        // elements arrive here as nodes and have to be passed over.
        if (c.type() == pugi::node_element) out.push_back(c);
        else if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !isBlank(c.value())) return false;
    }
    return true;
}

// Answers a new object (one reference owned by the caller), or null on any error.
RefObject* readValue(pugi::xml_node node, int depth) {
    // The root has depth 0, so nesting down to depth 256 is accepted and a value at 257 fails the
    // document.
    if (depth > kMaxDepth) return nullptr;
    const char* kind = node.name();
    if (std::strcmp(kind, "dict") == 0) {
        std::vector<pugi::xml_node> children;
        // Children must alternate key, value, key, value. The even count checked here is what
        // makes children[i + 1] valid in the loop.
        if (!elementChildren(node, children) || children.size() % 2 != 0) return nullptr;
        auto* dict = new RefDict();
        std::string key;
        for (size_t i = 0; i < children.size(); i += 2) {
            RefObject* value = nullptr;
            // The order of these tests matters: the name is checked first, leafText() then clears
            // and refills the shared key string, and only then is the value built. A failure
            // therefore leaves no value to release, just the partly filled dictionary.
            if (std::strcmp(children[i].name(), "key") != 0 || !leafText(children[i], key) ||
                !(value = readValue(children[i + 1], depth + 1))) {
                dict->release();
                return nullptr;
            }
            dict->set(key, value);
            // readValue() handed over one reference. The container keeps its own, so this one is
            // given up, or the value would outlive the dictionary.
            value->release();
        }
        return dict;
    }
    if (std::strcmp(kind, "array") == 0) {
        std::vector<pugi::xml_node> children;
        if (!elementChildren(node, children)) return nullptr;
        auto* array = new RefArray();
        for (const auto& child : children) {
            RefObject* value = readValue(child, depth + 1);
            if (!value) {
                array->release();
                return nullptr;
            }
            array->append(value);
            value->release();
        }
        return array;
    }
    if (std::strcmp(kind, "true") == 0 || std::strcmp(kind, "false") == 0) {
        // Booleans become the text "true" or "false", taken from the element's name. Only an
        // element as first child is refused.
        if (node.first_child().type() == pugi::node_element) return nullptr;
        return new StringValue(kind);
    }
    if (std::strcmp(kind, "string") == 0 || std::strcmp(kind, "integer") == 0 || std::strcmp(kind, "real") == 0 ||
        std::strcmp(kind, "date") == 0 || std::strcmp(kind, "data") == 0) {
        // The text is kept exactly as written, with no check that an integer or a date is well
        // formed; whoever reads the value has to parse it.
        std::string text;
        if (!leafText(node, text)) return nullptr;
        return new StringValue(std::move(text));
    }
    // An unknown element name is an error rather than something to skip, and the null travels up
    // through each enclosing container, which releases what it had built.
    return nullptr;
}

// The root value of a plist document, or null.
RefObject* readDocument(const std::string& bytes) {
    // Binary property lists start with "bplist" and are not supported. Input shorter than six
    // bytes is compared over the bytes it has, so it simply does not match.
    if (bytes.empty() || bytes.compare(0, 6, "bplist") == 0) return nullptr;
    // The document owns the nodes that the handles below refer to. It may go away on return
    // because the values hold copies of the text.
    pugi::xml_document doc;
    // Whitespace-only text is kept, so blank strings survive; CRs arrive as &#13;.
    pugi::xml_parse_result result =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!result) return nullptr;
    std::vector<pugi::xml_node> top;
    // Exactly one top element named plist, holding exactly one value, is accepted.
    if (!elementChildren(doc, top) || top.size() != 1 || std::strcmp(top[0].name(), "plist") != 0) return nullptr;
    std::vector<pugi::xml_node> values;
    if (!elementChildren(top[0], values) || values.size() != 1) return nullptr;
    return readValue(values[0], 0);
}

template <class T>
T* readAs(const std::string& bytes, const char* what) {
    // The cast of a null root is null too, so a parse failure and a root of the wrong type share
    // one path. The second still owns an object and must release it. Empty input gives null
    // without a warning.
    RefObject* root = readDocument(bytes);
    T* typed = dynamic_cast<T*>(root);
    if (!typed) {
        if (root) root->release();
        if (!bytes.empty()) Log::write(LogPriority::WARN, kTag, std::string("not a plist ") + what);
        return nullptr;
    }
    // The creation reference passes to the autorelease pool: callers do not release the result,
    // and must retain it to keep it beyond the pool's life.
    return autoreleased(typed);
}

// ---- writing ----------------------------------------------------------------

// Appends into the caller's string through a raw pointer: saves write many short pieces,
// and a string append per piece costs more than the piece. Growth doubles the storage.
class DocumentWriter {
public:
    explicit DocumentWriter(std::string& out) : out_(out) {
        // The string is stretched over storage it already has, or to 4096 bytes, and used as a
        // work area. Until finish() its size says nothing about how much was written.
        out_.resize(std::max<size_t>(out_.capacity(), 4096));
        p_ = &out_[0];
        end_ = p_ + out_.size();
    }
    // Cuts the unused tail off. It has to be the last call, since end_ is not adjusted and would
    // then point past the string's size.
    void finish() { out_.resize(static_cast<size_t>(p_ - &out_[0])); }

    void put(const char* data, size_t size) {
        // This must come before p_ is used, because growing can move the storage.
        reserve(size);
        std::memcpy(p_, data, size);
        p_ += size;
    }
    // N includes the closing zero of the literal, which must not reach the document: "&lt;" has N
    // = 5 and 4 bytes are copied.
    template <size_t N>
    void put(const char (&literal)[N]) { put(literal, N - 1); }
    void put(char c) {
        reserve(1);
        *p_++ = c;
    }
    void indent(int depth) {
        reserve(static_cast<size_t>(depth));
        std::memset(p_, '\t', static_cast<size_t>(depth));
        p_ += depth;
    }
    template <class T>
    void number(T value) {
        // The shortest form of a double needs about 24 characters at most, so 64 bytes always
        // suffice and the error code of to_chars need not be looked at.
        reserve(64);
        p_ = std::to_chars(p_, p_ + 64, value).ptr;
    }
    // Plain runs are copied whole; only the few characters that need it are replaced.
    void escaped(const std::string& text) {
        // Alternates between copying a plain run and replacing the one character that ended it.
        // "a<b" followed by a CR goes out as "a", "&lt;", "b", "&#13;".
        const char* p = text.data();
        const char* end = p + text.size();
        while (p < end) {
            const char* run = p;
            while (p < end) {
                // Without the unsigned cast, UTF-8 bytes from 0x80 up could be negative, test as
                // below 0x20 and be escaped one by one, breaking the text.
                auto c = static_cast<unsigned char>(*p);
                if (c == '&' || c == '<' || c == '>' || (c < 0x20 && c != '\t' && c != '\n')) break;
                ++p;
            }
            put(run, static_cast<size_t>(p - run));
            if (p == end) break;
            auto c = static_cast<unsigned char>(*p++);
            switch (c) {
                case '&': put("&amp;"); break;
                case '<': put("&lt;"); break;
                case '>': put("&gt;"); break;
                default:  // CR and other controls would be lost to the parser's line-end rules
                    put("&#");
                    number(static_cast<unsigned>(c));
                    put(';');
            }
        }
    }

private:
    void reserve(size_t size) {
        if (static_cast<size_t>(end_ - p_) >= size) return;
        // The position is saved as an offset because resize() may invalidate both pointers. With
        // 4096 bytes, 4000 of them used and 5000 wanted, the new size is the larger of 8192 and
        // 9000, which is 9000.
        const size_t used = static_cast<size_t>(p_ - &out_[0]);
        out_.resize(std::max(out_.size() * 2, used + size));
        p_ = &out_[0] + used;
        end_ = &out_[0] + out_.size();
    }

    std::string& out_;
    // The next byte to write and the end of the string's current size. Both point into out_, so
    // nothing else may change that string while the writer is in use.
    char* p_;
    char* end_;
};

// Declared ahead because dictionaries and arrays call it for their members while it calls them for
// nested containers.
bool writeValue(DocumentWriter& out, const RefObject* value, int depth);

bool writeDict(DocumentWriter& out, const RefDict* dict, int depth) {
    out.indent(depth);
    if (dict->count() == 0) {
        out.put("<dict/>\n");
        return true;
    }
    out.put("<dict>\n");
    for (const auto& entry : *dict) {
        // The key line is indented here, but writeValue() indents its own line, so both end up one
        // level below the <dict> tag.
        out.indent(depth + 1);
        out.put("<key>");
        out.escaped(entry.first);
        out.put("</key>\n");
        if (!writeValue(out, entry.second, depth + 1)) {
            // Each enclosing dictionary logs its own key as the failure passes upward, so the
            // lines spell the path to the bad value from the inside out.
            Log::error(kTag, "cannot write the value of key " + entry.first);
            return false;
        }
    }
    out.indent(depth);
    out.put("</dict>\n");
    return true;
}

bool writeArray(DocumentWriter& out, const RefArray* array, int depth) {
    out.indent(depth);
    if (array->count() == 0) {
        out.put("<array/>\n");
        return true;
    }
    out.put("<array>\n");
    for (const RefObject* item : *array)
        if (!writeValue(out, item, depth + 1)) return false;
    out.indent(depth);
    out.put("</array>\n");
    return true;
}

// The value keeps its own type down to to_chars: a float 0.1 is written as 0.1, where widening it
// to double first would give 0.10000000149011612.
template <class T>
void writeNumberLeaf(DocumentWriter& out, int depth, bool integer, T value) {
    out.indent(depth);
    if (integer) out.put("<integer>");
    else out.put("<real>");
    out.number(value);
    if (integer) out.put("</integer>\n");
    else out.put("</real>\n");
}

bool writeValue(DocumentWriter& out, const RefObject* value, int depth) {
    // The null test must precede the typeid below, which throws on a dereferenced null pointer.
    // The depth test matches the reader's, so a document is not written deeper than it can be
    // read.
    if (depth > kMaxDepth || !value) return false;
    // Saves are text values nearly throughout: the exact type is tested first.
    const std::type_info& type = typeid(*value);
    // Exact types need only a cheap comparison. Classes derived from these three miss it and are
    // caught by the dynamic_cast branches further down, which must therefore produce the same
    // output.
    if (type == typeid(StringValue)) {
        out.indent(depth);
        out.put("<string>");
        out.escaped(static_cast<const StringValue*>(value)->value());
        out.put("</string>\n");
    } else if (type == typeid(RefDict)) {
        return writeDict(out, static_cast<const RefDict*>(value), depth);
    } else if (type == typeid(RefArray)) {
        return writeArray(out, static_cast<const RefArray*>(value), depth);
    } else if (auto* s = dynamic_cast<const StringValue*>(value)) {
        out.indent(depth);
        out.put("<string>");
        out.escaped(s->value());
        out.put("</string>\n");
    } else if (auto* i = dynamic_cast<const IntValue*>(value)) {
        writeNumberLeaf(out, depth, true, i->value());
    } else if (auto* f = dynamic_cast<const FloatValue*>(value)) {
        writeNumberLeaf(out, depth, false, f->value());
    } else if (auto* d = dynamic_cast<const DoubleValue*>(value)) {
        writeNumberLeaf(out, depth, false, d->value());
    } else if (auto* b = dynamic_cast<const BoolValue*>(value)) {
        out.indent(depth);
        if (b->value()) out.put("<true/>\n");
        else out.put("<false/>\n");
    } else if (auto* dict = dynamic_cast<const RefDict*>(value)) {
        return writeDict(out, dict, depth);
    } else if (auto* array = dynamic_cast<const RefArray*>(value)) {
        return writeArray(out, array, depth);
    } else {
        return false;
    }
    return true;
}

bool writeDocument(const RefObject* root, std::string& out) {
    out.clear();  // a caller's storage is reused
    if (!root) return false;
    DocumentWriter writer(out);
    writer.put(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n");
    // A failure can occur after much has been written, so the string is emptied and callers never
    // see half a document.
    if (!writeValue(writer, root, 0)) {
        out.clear();
        return false;
    }
    writer.put("</plist>\n");
    writer.finish();
    return true;
}

bool writeFile(const RefObject* root, const std::string& path, unsigned mode = 0644) {
    std::string bytes;
    // The document is finished in memory first; if a value cannot be written, the file is not
    // touched at all.
    return writeDocument(root, bytes) && Files::writeAtomically(path, bytes, mode);
}

}  // namespace

RefDict* Plist::dictFromFile(const std::string& path) {
    std::string bytes;
    // An unreadable file gives null without the "not a plist" warning, which is kept for content
    // that was read but refused.
    if (!Files::shared().readBytes(path, bytes)) return nullptr;
    return readAs<RefDict>(bytes, "dictionary");
}

RefArray* Plist::arrayFromFile(const std::string& path) {
    std::string bytes;
    if (!Files::shared().readBytes(path, bytes)) return nullptr;
    return readAs<RefArray>(bytes, "array");
}

RefDict* Plist::dictFromBytes(const std::string& bytes) { return readAs<RefDict>(bytes, "dictionary"); }
RefArray* Plist::arrayFromBytes(const std::string& bytes) { return readAs<RefArray>(bytes, "array"); }

bool Plist::dictToFile(const RefDict* dict, const std::string& path, unsigned mode) {
    return writeFile(dict, path, mode);
}
bool Plist::arrayToFile(const RefArray* array, const std::string& path) { return writeFile(array, path); }
// The caller's string is overwritten, and is empty when false is returned.
bool Plist::dictToBytes(const RefDict* dict, std::string& out) { return writeDocument(dict, out); }
bool Plist::arrayToBytes(const RefArray* array, std::string& out) { return writeDocument(array, out); }

}  // namespace engine
