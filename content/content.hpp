#pragma once

// The project's data, written as code: templates, scenes and settings. RegisterAll puts every
// piece in the resource store and the scene registry; calling it again changes nothing.
namespace content {

void RegisterAll();

// The pieces, for tests that want one alone.
void RegisterAdsTemplate();

}  // namespace content
