// The screen table.
#include "shell/screens/screens.h"

#include "core/world.h"
#include "shell/hud/overlay_draw.h"
#include "shell/screens/controls_screen.h"
#include "shell/screens/first_choice.h"
#include "shell/screens/options_screen.h"
#include "shell/screens/screen_keys.h"
#include "shell/twoplayer/select2.h"

namespace screens {

namespace {

const Screen kScreens[] = {
    {world::GAME_TITLE, [](const uint8_t* k, float) { test_::TitleKeys(k); }, [](float) { overlay::Title(); }},
    {world::GAME_NET, [](const uint8_t* k, float) { test_::NetKeys(k); }, [](float) { overlay::Network(); }},
    {world::GAME_SELECT, test_::SelectKeys, [](float) { overlay::Selection(); }},
    {world::GAME_SELECT2, select2::Keys, [](float) { select2::Draw(); }},
    {world::GAME_PLAY, [](const uint8_t* k, float) { test_::PlayKeys(k); }, overlay::Match},
    {world::GAME_END, [](const uint8_t* k, float) { test_::EndKeys(k); }, [](float) { overlay::Ending(); }},
    {world::GAME_OPTIONS, [](const uint8_t* k, float) { options_screen::Keys(k); }, [](float) { options_screen::Draw(); }},
    {world::GAME_CONTROLS, [](const uint8_t* k, float) { controls_screen::Keys(k); },
     [](float) { controls_screen::Draw(); }},
    {world::GAME_CHOOSE, [](const uint8_t* k, float) { first_choice::Keys(k); }, [](float) { first_choice::Draw(); }},
};

}  // namespace

const Screen* Of(int mode) {
  for (const Screen& s : kScreens)
    if (s.Mode == mode) return &s;
  return nullptr;
}

}  // namespace screens
