/*
 * Copies the build's addresses into strings that each world holds for itself; Singleton gives
 * those of the current world.
 */
#include "app/ExternalLinks.h"

#include "BuildConfig.h"
#include "platform/engine/World.h"

ExternalLinks::ExternalLinks()
    : terms(build::kTermsUrl),
      privacy(build::kPrivacyUrl),
      social(build::kSocialUrl),
      project(build::kProjectUrl),
      maker(build::kMakerUrl),
      gamePrefix(build::kGameUrlPrefix),
      points(build::kPointsUrl) {}

ExternalLinks& ExternalLinks::Singleton() { return engine::World::Current().Singleton<ExternalLinks>(); }
