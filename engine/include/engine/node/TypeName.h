#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The readable class name of a dynamic type ("MyLayer", "engine::Scene"), for journals and logs.
std::string typeName(const std::type_info& type);

template <class T>
std::string typeNameOf(const T* object) {
    return object ? typeName(typeid(*object)) : std::string("null");
}

}  // namespace engine
