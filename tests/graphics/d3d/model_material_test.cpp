// The models' material state: the default material keeps the alphas it had, and the lit material
// takes its twelve values in their places.
#include <gtest/gtest.h>

#include "graphics/d3d/model_material.h"

namespace {

TEST(ModelMaterial, DefaultKeepsAlphasAndLitParamsTakeTheirPlaces) {
  // The four alphas differ (0.7, 0.6, 0.5, 0.4), so after the null call below each one can be
  // traced back to its own colour.
  Material3D m = {{0.1f, 0.2f, 0.3f, 0.7f}, {0.4f, 0.5f, 0.6f, 0.6f}, {1, 1, 1, 0.5f}, {1, 1, 1, 0.4f}, 9.0f};
  SetModelMaterial(&m);
  EXPECT_FLOAT_EQ(gModelMaterial.diffuse.g, 0.2f);
  // Null rewrites r, g, b and power (9 becomes 1) but leaves the alphas of the call above, so the
  // expected table depends on that call having come first.
  SetModelMaterial(nullptr);
  const float want[4][4] = {{1, 1, 1, 0.7f}, {0.5f, 0.5f, 0.5f, 0.6f}, {0, 0, 0, 0.5f}, {0, 0, 0, 0.4f}};
  const Color4* got[4] = {&gModelMaterial.diffuse, &gModelMaterial.ambient, &gModelMaterial.specular,
                          &gModelMaterial.emissive};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(got[i]->r, want[i][0]);
    EXPECT_FLOAT_EQ(got[i]->b, want[i][2]);
    EXPECT_FLOAT_EQ(got[i]->a, want[i][3]);
  }
  EXPECT_FLOAT_EQ(gModelMaterial.power, 1.0f);

  // The nines stand in places the checks do not read. The fourth, eighth and twelfth values
  // together make the emissive colour: 0.4, 0.8, 0.9.
  SetModelLightParams(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 9, 9, 0.8f, 9, 0.6f, 9, 0.9f);
  const Material3D& l = gModelLitMaterial;
  EXPECT_FLOAT_EQ(l.diffuse.b, 0.3f);
  EXPECT_FLOAT_EQ(l.ambient.g, 0.5f);
  EXPECT_FLOAT_EQ(l.specular.r, 0.6f);
  EXPECT_FLOAT_EQ(l.emissive.r, 0.4f);
  EXPECT_FLOAT_EQ(l.emissive.g, 0.8f);
  EXPECT_FLOAT_EQ(l.emissive.b, 0.9f);
  EXPECT_FLOAT_EQ(l.diffuse.a, 1.0f);
  EXPECT_FLOAT_EQ(l.power, 5.0f);
  SetModelLighting(7);
  EXPECT_EQ(gModelLighting, 1u);
  SetModelLighting(0);
}

}  // namespace
