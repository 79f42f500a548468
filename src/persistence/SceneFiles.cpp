// Reading scene and blueprint files into a scene.
#include "world/Scene.h"

namespace SLV {

bool Scene::LoadScene(const std::u16string&, bool, bool, bool, bool)
{
    // Scene files are not read yet.
    return false;
}

bool Scene::LoadBlueprintForEditing(const std::string&)
{
    // Blueprint files are not read yet.
    return false;
}

}  // namespace SLV
