#pragma once

namespace brisel {
namespace plugin {

// Told how a social post went. On this platform no post is ever made, so nothing calls it.
class TwitterHandler {
public:
    virtual ~TwitterHandler() = default;
    virtual void onTweetSucceeded() {}
    virtual void onTweetFailed() {}
};

}  // namespace plugin
}  // namespace brisel
