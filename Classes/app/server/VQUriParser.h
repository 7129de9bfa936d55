#pragma once

#include <string>
#include <vector>

namespace engine {
class RefDict;
}

// Cuts a URL into scheme, host, port, controller, action, a further action and the query,
// the pieces by which the web hub recognises its pages and commands. It knows nothing of
// the "native" scheme. Plain object: whoever creates it deletes it.
class VQUriParser {
public:
    // setUri, splitUri, setMethod, setBody, in that order. Null texts count as empty.
    static VQUriParser* create(const char* uri, const char* method, const char* body);
    virtual ~VQUriParser() = default;
    virtual bool init() { return true; }

    virtual std::string method() const { return method_; }
    virtual std::string uri() const { return uri_; }
    virtual std::string body() const { return body_; }
    virtual std::string scheme() const { return part(0); }
    virtual std::string host() const { return part(1); }
    virtual std::string port() const { return part(2); }
    virtual std::string controller() const { return part(3); }
    virtual std::string action() const { return part(4); }
    virtual std::string actionOther() const { return part(5); }
    virtual std::string query() const { return part(6); }
    // Autoreleased dictionary of the query's key=value pairs, neither side decoded.
    virtual engine::RefDict* queryDictionary() const;

    virtual void setMethod(const char* text) { method_ = text ? text : ""; }
    // Stores the text with "%7B", "%7D" and "%22" (upper case only) turned into { } ".
    virtual void setUri(const char* text);
    virtual void setBody(const char* text) { body_ = text ? text : ""; }
    // Fills the parts from the stored uri; runs once per parser.
    virtual void splitUri();
    virtual std::string replace(const std::string& text, const std::string& from, const std::string& to) const;

    // Pieces between separators, empty ones included; "" gives one empty piece.
    static std::vector<std::string> split(const std::string& text, const std::string& separator);
    // "+" to blank, %XX to its byte, %0A / %0D / %0D%0A to "<br>"; a NUL byte is dropped.
    static std::string urlToDecode(const std::string& text);
    static char hexToChar(char high, char low);
    // The length of the line-break escape at position (3 or 6), or 0 when there is none.
    static int isLF(const std::string& text, size_t length, size_t position, bool* pair);

private:
    std::string part(size_t i) const { return i < parts_.size() ? parts_[i] : std::string(); }

    std::string method_;
    std::string uri_;
    std::string body_;
    std::vector<std::string> parts_;
};
