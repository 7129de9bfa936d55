#include "engine/platform/Plist.h"

#include <charconv>
#include <cstring>
#include <pugixml.hpp>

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
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
    return true;
}

// The character data of a leaf element; false when it holds elements.
bool leafText(pugi::xml_node node, std::string& out) {
    out.clear();
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
        else if (c.type() == pugi::node_element) return false;
    }
    return true;
}

// The element children of a container; false when non-blank text sits between them.
bool elementChildren(pugi::xml_node node, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) out.push_back(c);
        else if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !isBlank(c.value())) return false;
    }
    return true;
}

// Answers a new object (one reference owned by the caller), or null on any error.
RefObject* readValue(pugi::xml_node node, int depth) {
    if (depth > kMaxDepth) return nullptr;
    const char* kind = node.name();
    if (std::strcmp(kind, "dict") == 0) {
        std::vector<pugi::xml_node> children;
        if (!elementChildren(node, children) || children.size() % 2 != 0) return nullptr;
        auto* dict = new RefDict();
        std::string key;
        for (size_t i = 0; i < children.size(); i += 2) {
            RefObject* value = nullptr;
            if (std::strcmp(children[i].name(), "key") != 0 || !leafText(children[i], key) ||
                !(value = readValue(children[i + 1], depth + 1))) {
                dict->release();
                return nullptr;
            }
            dict->set(key, value);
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
        if (node.first_child().type() == pugi::node_element) return nullptr;
        return new StringValue(kind);
    }
    if (std::strcmp(kind, "string") == 0 || std::strcmp(kind, "integer") == 0 || std::strcmp(kind, "real") == 0 ||
        std::strcmp(kind, "date") == 0 || std::strcmp(kind, "data") == 0) {
        std::string text;
        if (!leafText(node, text)) return nullptr;
        return new StringValue(std::move(text));
    }
    return nullptr;
}

// The root value of a plist document, or null.
RefObject* readDocument(const std::string& bytes) {
    if (bytes.empty() || bytes.compare(0, 6, "bplist") == 0) return nullptr;
    pugi::xml_document doc;
    // Whitespace-only text is kept, so blank strings survive; CRs arrive as &#13;.
    pugi::xml_parse_result result =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!result) return nullptr;
    std::vector<pugi::xml_node> top;
    if (!elementChildren(doc, top) || top.size() != 1 || std::strcmp(top[0].name(), "plist") != 0) return nullptr;
    std::vector<pugi::xml_node> values;
    if (!elementChildren(top[0], values) || values.size() != 1) return nullptr;
    return readValue(values[0], 0);
}

template <class T>
T* readAs(const std::string& bytes, const char* what) {
    RefObject* root = readDocument(bytes);
    T* typed = dynamic_cast<T*>(root);
    if (!typed) {
        if (root) root->release();
        if (!bytes.empty()) Log::write(LogPriority::WARN, kTag, std::string("not a plist ") + what);
        return nullptr;
    }
    return autoreleased(typed);
}

// ---- writing ----------------------------------------------------------------

void appendEscaped(std::string& out, const std::string& text) {
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\t':
            case '\n': out += ch; break;
            default:
                if (c < 0x20) {  // CR and other controls would be lost to the parser's line-end rules
                    out += "&#";
                    out += std::to_string(c);
                    out += ';';
                } else {
                    out += ch;
                }
        }
    }
}

template <class T>
void appendNumber(std::string& out, T value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth), '\t'); }

bool writeValue(std::string& out, const RefObject* value, int depth);

bool writeDict(std::string& out, const RefDict* dict, int depth) {
    if (dict->count() == 0) {
        indent(out, depth);
        out += "<dict/>\n";
        return true;
    }
    indent(out, depth);
    out += "<dict>\n";
    for (const auto& entry : *dict) {
        indent(out, depth + 1);
        out += "<key>";
        appendEscaped(out, entry.first);
        out += "</key>\n";
        if (!writeValue(out, entry.second, depth + 1)) {
            Log::error(kTag, "cannot write the value of key " + entry.first);
            return false;
        }
    }
    indent(out, depth);
    out += "</dict>\n";
    return true;
}

bool writeArray(std::string& out, const RefArray* array, int depth) {
    indent(out, depth);
    if (array->count() == 0) {
        out += "<array/>\n";
        return true;
    }
    out += "<array>\n";
    for (const RefObject* item : *array)
        if (!writeValue(out, item, depth + 1)) return false;
    indent(out, depth);
    out += "</array>\n";
    return true;
}

void writeLeaf(std::string& out, int depth, const char* element, const std::string& text) {
    indent(out, depth);
    out += '<';
    out += element;
    out += '>';
    out += text;
    out += "</";
    out += element;
    out += ">\n";
}

template <class T>
std::string numberText(T value) {
    std::string text;
    appendNumber(text, value);
    return text;
}

bool writeValue(std::string& out, const RefObject* value, int depth) {
    if (depth > kMaxDepth || !value) return false;
    if (auto* s = dynamic_cast<const StringValue*>(value)) {
        std::string escaped;
        appendEscaped(escaped, s->value());
        writeLeaf(out, depth, "string", escaped);
    } else if (auto* i = dynamic_cast<const IntValue*>(value)) {
        writeLeaf(out, depth, "integer", numberText(i->value()));
    } else if (auto* f = dynamic_cast<const FloatValue*>(value)) {
        writeLeaf(out, depth, "real", numberText(f->value()));
    } else if (auto* d = dynamic_cast<const DoubleValue*>(value)) {
        writeLeaf(out, depth, "real", numberText(d->value()));
    } else if (auto* b = dynamic_cast<const BoolValue*>(value)) {
        indent(out, depth);
        out += b->value() ? "<true/>\n" : "<false/>\n";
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
    out.clear();
    if (!root) return false;
    out.reserve(4096);
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    if (!writeValue(out, root, 0)) {
        out.clear();
        return false;
    }
    out += "</plist>\n";
    return true;
}

bool writeFile(const RefObject* root, const std::string& path, unsigned mode = 0644) {
    std::string bytes;
    return writeDocument(root, bytes) && Files::writeAtomically(path, bytes, mode);
}

}  // namespace

RefDict* Plist::dictFromFile(const std::string& path) {
    std::string bytes;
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
bool Plist::dictToBytes(const RefDict* dict, std::string& out) { return writeDocument(dict, out); }
bool Plist::arrayToBytes(const RefArray* array, std::string& out) { return writeDocument(array, out); }

}  // namespace engine
