#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/RefArray.h"
#include "engine/core/RefObject.h"
#include "engine/core/Values.h"
#include "engine/platform/Json.h"

// Typed read access to one node of a parsed JSON tree, with defaults for missing keys and
// fixed answers for mistyped values. An object made from text or a file owns its tree;
// one made for a sub-tree borrows it, and keeps the tree alive for as long as it lives.
// Keys are matched ignoring letter case; the first match in document order wins.
// Numbers keep their exact 64-bit value when written as integers, so ids above 2^24
// survive. Not thread-safe; used on the main thread.
class VQJSON : public engine::RefObject {
public:
    // An owning object without a tree.
    static VQJSON* create();
    // Owning; null when the text does not parse.
    static VQJSON* createWithJSONString(const std::string& text);
    // Reads the file through the search paths; null when unreadable or not JSON.
    static VQJSON* createWithDataFromFile(const std::string& path);
    // Borrowing; null for an empty node.
    static VQJSON* createWithJSON(const engine::JsonNode& node);
    ~VQJSON() override;

    virtual bool initWithDataFromFile(const std::string& path);
    virtual bool initWithJSONString(const std::string& text);
    virtual bool initWithJSON(const engine::JsonNode& node);
    virtual bool init();
    // Forgets the tree of an owning object; a borrowing object keeps its node.
    virtual void clear();
    virtual bool getBaseJsonFlg() const { return baseJsonFlg_; }
    virtual void setBaseJsonFlg(bool flag) { baseJsonFlg_ = flag; }

    // clear(), then the parsed text (or nothing, when it does not parse) becomes the tree.
    void parse(const std::string& text);
    // A null path does nothing.
    void parseFromFile(const char* path);
    const engine::JsonNode& getJsonData() const { return node_; }

    // By key. A missing key gives the default; other answers by the member's kind:
    //   string: its text (\u escapes as written); number: integral values without a
    //   fraction, others "%f"; true/false: "true"/"false"; null: the default;
    //   array, object: "".
    std::string getStringByKey(const std::string& key, const std::string& defaultValue = "") const;
    // string: its leading decimal integer; number: exact when integral, else truncated
    // toward zero; saturated at the int range; any other kind: 0.
    int getIntegerByKey(const std::string& key, int defaultValue = 0) const;
    // As getIntegerByKey, saturated at the int64 range instead.
    int64_t getInteger64ByKey(const std::string& key, int64_t defaultValue = 0) const;
    // string: its leading decimal number; number: its value; any other kind: 0.
    float getFloatByKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleByKey(const std::string& key, double defaultValue = 0.0) const;
    // string: true exactly for "true" and "1"; number: integer value above 0; true: true;
    // false, null, array, object: false.
    bool getBoolByKey(const std::string& key, bool defaultValue = false) const;
    // Array or object member: a borrowing object for it; anything else: null.
    VQJSON* getArrayByKey(const std::string& key) const;

    // The same values boxed (new, autoreleased). The integer box holds the exact 64-bit value.
    engine::IntValue* getIntegerObjectByKey(const std::string& key, int defaultValue = 0) const;
    engine::FloatValue* getFloatObjectByKey(const std::string& key, float defaultValue = 0.0f) const;
    engine::BoolValue* getBoolObjectByKey(const std::string& key, bool defaultValue = false) const;
    // getStringByKey; with decode, \u escapes become UTF-8 (a failed decoding gives ""),
    // except that the texts "NULL" and "null" are answered as they are.
    engine::StringValue* getStringObjectByKey(const std::string& key, const std::string& defaultValue = "",
                                              bool decode = false) const;

    // By position, in document order.
    size_t getDataSize() const { return node_.count(); }
    VQJSON* getJSONByIndex(size_t index) const;  // borrowing; null past the end
    // A string child's text, else "" (also past the end).
    engine::StringValue* getStringObjectByIndex(size_t index) const;
    // A member's name; "" for an array element or past the end.
    engine::StringValue* getKeyNameByIndex(size_t index) const;
    // Every child's name in order ("" for array elements); null without children.
    engine::RefArray* getAllKeys() const;

private:
    engine::JsonNode member(const std::string& key) const { return node_.member(key); }

    engine::JsonNode node_;  // holds a reference to its document, owned or borrowed
    bool baseJsonFlg_ = false;
};

// Decodes \uXXXX escapes (with surrogate pairs) to UTF-8; every other character is copied.
// False when an escape is malformed or a surrogate is unpaired; out is then unchanged.
bool decode_unicode_escape_to_utf8(const std::string& text, std::string& out);
