// The baker's vehicles: the five vehicle meshes (mesh/unit*.msh), their paint
// sheets (tex/unit_*.bmp) and their animations (Anim/unit*.va).
#include "tools/baker/baker.h"
#include "tools/baker/vehicle_models.h"

namespace bake {

void Vehicles(const Out& out) {
  for (const garage::Model& m : {garage::BuildScp40(), garage::BuildHbk(), garage::BuildTpr(), garage::BuildThubid(),
                                 garage::BuildTwin()}) {
    out.Write("mesh/" + m.meshFile, m.kit.MeshBytes());
    out.Write("tex/" + m.textureFile, m.kit.TextureBytes());
  }
  out.Write("Anim/unit.va", garage::Scp40Anim().Bytes());
  out.Write("Anim/unit2.va", garage::HbkAnim().Bytes());
  out.Write("Anim/unit3.va", garage::TprAnim().Bytes());
  out.Write("Anim/unit4.va", garage::RacerAnim().Bytes());
}

}  // namespace bake
