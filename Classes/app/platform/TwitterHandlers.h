#pragma once

namespace brisel {
namespace plugin {

class TwitterHandler;

// The social-post handler list. On this platform every operation does nothing: a handler
// that registers is never kept, so unregistering in its destructor is always safe.
class TwitterHandlers {
public:
    static void addHandler(TwitterHandler* handler);
    static void removeHandler(TwitterHandler* handler);
    static void successTweet();
    static void failedTweet();
};

}  // namespace plugin
}  // namespace brisel
