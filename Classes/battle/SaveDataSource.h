#pragma once

namespace engine {
class RefDict;
}
class SaveData;

// A record the suspend saves carry. saveData answers text values only; restoredLoadData
// types them again for the record's setupWithData; the quick-save merge lays a quick save
// over a restored full save. Results are autoreleased; a save may be null.
class SaveDataSource {
public:
    virtual ~SaveDataSource() = default;

    virtual SaveData* saveData() = 0;
    virtual SaveData* saveDataFast() = 0;
    virtual engine::RefDict* restoredLoadData(engine::RefDict* saved) = 0;
    virtual engine::RefDict* restoredLoadDataFast(engine::RefDict* fast, engine::RefDict* full) = 0;
};
