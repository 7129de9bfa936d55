#pragma once

#include <string>

namespace engine {
class RefDict;
}

// The battle result body: key to text, kept in "post.plist" (directly in the user's
// writable directory, a plain plist, owner-only since it carries the battle key) from the
// end of a battle until the web hub has posted it. Not reference-counted: whoever creates
// it deletes it. The value always comes first and the key second.
class PostData {
public:
    static PostData* create();
    // create(), then loadData().
    static PostData* createWithLoadData();
    virtual ~PostData();

    // --- Queries
    engine::RefDict* getPostDatas() const { return body_; }
    // The form body: key=value joined by "&" in the dictionary's order. Nothing is
    // percent-encoded: this is the server's wire format, so it carries secrets as they are.
    std::string description() const;
    // The same pairs for a debug dump, with the values of secret keys masked.
    std::string dump() const;
    // The user's writable directory followed by "post.plist".
    static std::string getWritePath();

    // --- Commands
    // Replaces the body by the file's content; an empty body when it is missing or unreadable.
    void loadData();
    void addValueWithKey(const std::string& value, const std::string& key);
    void addValueWithKey(int value, const std::string& key);
    // The value's bytes in Base64.
    void addEncodingValueWithKey(const std::string& value, const std::string& key);
    void addEncodingValueWithKey(int value, const std::string& key);
    // Numbers are written in the C locale, whatever the device's: the server reads "1.5".
    // The format holds one real conversion ("%.1f"); any other gives the empty text.
    void addEncodingValueWithKey(float value, const std::string& key, const char* format);
    void addEncodingValueWithKey(float value, const std::string& key);  // "%f"
    void addEncodingValueWithKey(double value, const std::string& key);  // "%f"
    // Writes the body when it holds a key; an empty body leaves the file as it was.
    // False when the write failed (the previous content stays).
    bool savePostDatas() const;
    // Leaves an empty dictionary in the file, whatever this object holds.
    static bool flushData();

protected:
    PostData();

private:
    PostData(const PostData&) = delete;
    PostData& operator=(const PostData&) = delete;
    std::string render(bool masked) const;

    engine::RefDict* body_ = nullptr;  // retained; string keys to StringValue
};
