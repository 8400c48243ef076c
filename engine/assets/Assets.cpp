#include "engine/assets/Assets.h"

namespace engine {

AssetDatabase& AssetDatabase::global() {
    static AssetDatabase db;
    return db;
}

} // namespace engine
