#include "text/LocalizedLabel.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "text/StringDatabase.h"
#include "ui/Label.h"

namespace rr {

void LocalizedLabel::Reflect(engine::TypeBuilder<LocalizedLabel>& t) {
    t.Field("key", &LocalizedLabel::key);
    t.Call("Refresh", &LocalizedLabel::Refresh);
}

void LocalizedLabel::OnEnable() {
    // The first enable comes before Start, when the string table may not be read yet; Start covers it.
    if (started) Refresh();
}

void LocalizedLabel::Start() {
    started = true;
    Refresh();
}

void LocalizedLabel::Refresh() {
    auto* label = node()->GetComponent<ui::Label>();
    if (label == nullptr) {
        engine::Log::Warning("LocalizedLabel: no Label on " + node()->name() + " for key " + key);
        return;
    }
    label->SetText(StringDatabase::GetString(key));
}

}  // namespace rr
