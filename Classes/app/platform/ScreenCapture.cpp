/*
 * Draws the running scene into an off-screen target of the window's size and saves that as a
 * picture.
 */
#include "app/platform/ScreenCapture.h"

#include "app/data/VQFileUtils.h"
#include "engine/director/Director.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/node/Scene.h"

std::string ScreenCapture::getScreenshotPath() { return VQFileUtils::writablePathForUser() + kFileName; }

std::string ScreenCapture::takeSnapshot() {
    engine::Director& director = engine::Director::shared();
    const engine::Size size = director.windowSize();
    engine::RenderTarget* target =
        engine::RenderTarget::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!target) return std::string();
    // Centres the target over the window: 640 by 960 puts it at 320, 480.
    target->setPosition(size.width / 2, size.height / 2);
    target->begin();
    // Without a running scene nothing is drawn, yet the target is still saved.
    if (engine::Scene* scene = director.runningScene()) target->drawNode(scene);
    target->end();
    // Only the bare name goes to the save; the full path is built separately for the caller.
    return target->saveToFile(kFileName) ? getScreenshotPath() : std::string();
}
