#pragma once

#include <string>

// One tile of the sound test: a mapping number, its path and its kind.
class TestSoundData {
public:
    static constexpr int TYPE_SE = 1;
    static constexpr int TYPE_BGM = 2;
    static constexpr int BACK_MAPPING_NUMBER = 999999;

    TestSoundData() = default;
    TestSoundData(int mapNumber, std::string path, int type) : mapNumber(mapNumber), path(std::move(path)), type(type) {}
    // The list's last tile, which leads back to the menu.
    static TestSoundData back(int type) { return TestSoundData(BACK_MAPPING_NUMBER, "-", type); }
    bool isBack() const { return mapNumber == BACK_MAPPING_NUMBER; }

    int mapNumber = 0;
    std::string path;
    int type = TYPE_SE;
};
