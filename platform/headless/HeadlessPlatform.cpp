#include "platform/headless/HeadlessPlatform.h"

#include "platform/engine/Log.h"

namespace headless {

HeadlessPlatform::HeadlessPlatform(std::string locale)
    : locale_(locale.empty() ? engine::LocaleFromEnvironment() : std::move(locale)) {
    if (locale_.empty()) locale_ = "en_US";
}

void HeadlessPlatform::OpenURL(const std::string& url) {
    // Nothing is opened without a window; the log tells what a player would have seen.
    engine::Log::Info("===> open address (not opened without a window): " + url);
    urls_.push_back(url);
}

}  // namespace headless
