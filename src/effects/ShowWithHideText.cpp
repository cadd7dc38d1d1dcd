/*
 * Chains two tweens on the text's alpha: the end of the fade-in starts the fade-out, whose end
 * switches the object off.
 */
#include "effects/ShowWithHideText.h"

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIText.h"

using namespace Engine;

void ShowWithHideText::SetAlpha(float alpha) {
    if (!currentText) return;
    Color c = currentText->color();
    c.a = alpha;
    currentText->SetColor(c);
}

void ShowWithHideText::Start() {
    currentText = GetComponent<UI::Text>();
    if (!currentText) {
        Log::Warning("Text is null");
        return;
    }
    SetAlpha(0.0f);
    fade_ = Tweens::Value(0.0f, 1.0f, kFadeIn, [this](float a) { SetAlpha(a); }, this).OnComplete([this] {
        fade_ = Tweens::Value(1.0f, 0.0f, kFadeOut, [this](float a) { SetAlpha(a); }, this)
                    .SetDelay(kHold)
                    .OnComplete([this] { gameObject().SetActive(false); });
    });
}

ShowWithHideText* ShowWithHideText::ReplaceOn(GameObject& object) {
    for (ShowWithHideText* old : object.GetComponents<ShowWithHideText>()) {
        // Killed first, since an old fade left running would write the same text's alpha as the
        // new one and could switch the object off in the middle of it.
        Tweens::Kill(*old);
        old->SetEnabled(false);
        object.scene().Destroy(old);
    }
    auto* fresh = object.AddComponent<ShowWithHideText>();
    // SetAlpha does nothing while currentText is null, and Start has yet to set it, so the text is
    // looked up here.
    fresh->currentText = object.GetComponent<UI::Text>();
    fresh->SetAlpha(0.0f);
    return fresh;
}
