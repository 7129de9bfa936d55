#pragma once

#include <string>

#include "app/data/ResourcePaths.h"
#include "app/data/SkeletonCache.h"
#include "app/data/SkeletonStaging.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefDict.h"

namespace engine {
class Button;
class Slider;
}  // namespace engine

// Resource questions for the whole game: the resolution group chosen at start-up (and
// with it the resource directory and the size letter the server is sent), resource paths
// and picture names, plist loading, the battle's temporary skeleton folders and the
// per-battle skeleton cache. Main thread.
class ResourcesManager : public engine::RefObject {
public:
    static ResourcesManager* sharedManager();

    static constexpr const char* LARGE_DIRECTORY = "resources-large";
    static constexpr const char* SMALL_DIRECTORY = "resources-small";

    // --- Resolution group
    // 640 x 1136 / "resources-large" for a frame wider than 320 pixels, else 320 x 480 /
    // "resources-small"; 0 x 0 and "" until chosen.
    const engine::Size& resorutionGroupSize() const { return groupSize_; }
    const std::string& resourceDirectoryName() const { return directoryName_; }
    // Chooses the group from the drawing view's frame width; replaces an earlier choice.
    void setResorutionGroupSize();
    void cleanResorutionGroupSize();

    // --- Paths and picture names
    static std::string makeFileUrl(const std::string& directory, const std::string& file);  // "%s/%s"
    static std::string makeSpriteFrameName(const std::string& directory, const std::string& frame);
    // "unit_frame-n.png", "attr_markn.png", "gagen.png" for attributes 1 to 6; any other
    // value gives attribute 1's picture.
    static std::string getFrameFileNameByAttribute(int attribute);
    static std::string getMarkFileNameByAttribute(int attribute);
    static std::string getGaugeFileNameByAttribute(int attribute);
    // "bg_most_back", "bg_back", "bg_floor" to "images/battle_bg/<id>-3.png", -2, -1.
    static engine::RefDict* getBackGroundFileNameByID(int id);
    // Loads the sheet directory + "/" + plist into the engine's frame cache; a null
    // directory means "images/" + plist; a null plist does nothing. Loading twice is harmless.
    static void addSpriteFrameCacheWithFile(const char* directory, const char* plist);
    static void removeSpriteFrameCachesByUnused();
    // A plist dictionary through the search paths; null when missing or unreadable.
    static engine::RefDict* loadPlist(const std::string& path);

    // --- Standard controls of the debug and settings screens (autoreleased; null when the
    // pictures under "images/common" are missing)
    static engine::Slider* createSlider(float minimum, float maximum, int tag);
    // A white "Helvetica-Bold" title of fontSize x (design width / 640) on the 9-slice
    // "ex_button.png", highlighted on "ex_button_hl.png".
    static engine::Button* createButton(const std::string& title, int tag, float fontSize);

    // --- Battle skeleton folders and cache
    // writablePathForApp() + "battle_tmp/spine/<n>": a character's staging folder.
    static std::string battleTempFolderPath(int folderNumber);
    // Creates "battle_tmp/", "battle_tmp/spine" and the folders 1 to 11 and 999 inside it;
    // a battle's staging starts here, so no copy of an earlier one is taken as current.
    void createDirectoryOfBattleTemp();
    void copyCharacterTextureFiles(engine::RefArray* characters);
    void copyCharacterMotionFiles(engine::RefArray* characters);
    // Releases the cache and keeps a new one from the staging (none without a staging).
    void initMotionResources();
    void setupMotionResources();  // the cache's setupCharactersSpineData, when there is one
    SkeletonCache* getMotionResources() const { return motionResources_; }
    void cleanMotionResources();

    // Not owned; the battle presentation installs it for the life of the process.
    void setSkeletonStaging(SkeletonStaging* staging) { staging_ = staging; }

    void resetForTests();

private:
    engine::Size groupSize_;
    std::string directoryName_;
    SkeletonCache* motionResources_ = nullptr;  // retained; null outside battles
    SkeletonStaging* staging_ = nullptr;
};
