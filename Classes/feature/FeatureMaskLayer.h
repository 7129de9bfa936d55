#pragma once

#include "app/framework/CcbiReader.h"
#include "engine/node/Layer.h"
#include "engine/scenefile/NodeLoader.h"

// A feature scene's footer: a plain engine layer read from its scene file, nothing bound.
// T names the file and the loader name (kCcbiFile, kClassName).
template <class T>
class FeatureMaskLayer : public engine::Layer {
public:
    static T* create() { return engine::createWith<T>(); }
    // Null when the file does not read.
    static T* createFromCcbi() {
        return CcbiReader::readRoot<T>(T::kCcbiFile, T::kClassName, engine::NodeLoaderFor<T>::loader());
    }
};
