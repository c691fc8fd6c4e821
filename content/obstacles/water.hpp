#pragma once

// The obstacle kit's water: the packed shaders of the cartoon water and the pond where it is
// seen.
namespace content::obstacles {

// "Simple water/WaterMask" (an affector's silhouette in white), "Simple water/WaterBlur" (a
// separable blur along the global "_Direction") and the surface shader kSurfaceShader, which
// turns the blurred silhouettes into foam rings on a colour gradient, moving with the global
// "_Time" (Tinplate::WaterTime). The surface reads the material's _ShallowColor, _DeepColor and
// _FoamColor.
inline constexpr const char* kMaskShader = "Simple water/WaterMask";
inline constexpr const char* kBlurShader = "Simple water/WaterBlur";
inline constexpr const char* kSurfaceShader = "Simple water/Surface";
void RegisterWaterShaders();

// A pond on a sunny lawn: an island, a pier on its legs, mooring posts, rocks and the shore
// standing in cartoon water.
inline constexpr const char* kPondScene = "Pond";
void RegisterPond();

}  // namespace content::obstacles
