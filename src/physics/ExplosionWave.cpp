#include "physics/ExplosionWave.h"

namespace SLV {

void ExplosionWave::Apply(WorldGrid&)
{
    // Least form: the waves are kept, counted down and deleted by the scene;
    // the pushes on outline points come with MO denting and blast hits.
}

}  // namespace SLV
