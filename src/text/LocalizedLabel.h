#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr {

// Gives the Label on its node the string-table text of `key`, so fixed captions follow the player's
// language. The Label's own text stays in the content as the English fallback until this runs.
class LocalizedLabel : public engine::Component {
  public:
    std::string key;

    static void Reflect(engine::TypeBuilder<LocalizedLabel>& t);

    void OnEnable() override;
    void Start() override;

    // Writes the text again, for a language change while the caption is on screen.
    void Refresh();

  private:
    bool started = false;
};

}  // namespace rr
