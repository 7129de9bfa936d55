/*
 * Ignores handlers and results alike, so reporting a success or failure here calls no handler.
 */
#include "app/platform/TwitterHandlers.h"

namespace brisel {
namespace plugin {

void TwitterHandlers::addHandler(TwitterHandler*) {}
void TwitterHandlers::removeHandler(TwitterHandler*) {}
void TwitterHandlers::successTweet() {}
void TwitterHandlers::failedTweet() {}

}  // namespace plugin
}  // namespace brisel
