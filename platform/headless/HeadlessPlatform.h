#pragma once
// The operating system as the tests, the driver and `--headless` see it: nothing is
// opened for real. Quitting sets a flag the frame loop reads, opened addresses are
// kept so a test can check which page the game wanted to show, and the locale is
// whatever the caller chose (or the environment's).
#include <string>
#include <vector>

#include "platform/engine/Services.h"

namespace headless {

class HeadlessPlatform : public engine::IPlatform {
public:
    // An empty locale means: read it from the environment like the desktop game does.
    explicit HeadlessPlatform(std::string locale = "");

    void Quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    void OpenURL(const std::string& url) override;
    std::string SystemLocale() const override { return locale_; }
    void SetKeepAwake(bool on) override { keepAwake_ = on; }

    void SetLocale(std::string locale) { locale_ = std::move(locale); }
    const std::vector<std::string>& openedUrls() const { return urls_; }
    bool keepAwake() const { return keepAwake_; }
    // Lets a driver session go on after the game asked to quit (tests reuse a world).
    void ClearQuit() { quit_ = false; }

private:
    std::string locale_;
    std::vector<std::string> urls_;
    bool quit_ = false;
    bool keepAwake_ = false;
};

}  // namespace headless
