/*
 * Keeps the text outputs of one object in step with a localization key. Initialize subscribes to
 * the service, looks up the outputs and shows the text; a new key or a change of language goes
 * through Localize again, which fetches the text and passes it to SetTextValue. Outputs come in
 * two slots, interface and world, each filled by a component that is itself an ITextTarget or by
 * an adapter around an engine text.
 */
#include "publisher/UILocalization.h"

#include "platform/device/DeviceLanguage.h"
#include "platform/scene/GameObject.h"
#include "platform/device/TextCase.h"
#include "platform/drawing/TextLabel.h"
#include "platform/ui/UIText.h"

namespace Oru::Localization {
namespace {

constexpr Engine::Color kMissingTextColor{1.0f, 0.0f, 0.0f, 1.0f};

ITextTarget* AsTarget(const Engine::Ref<Engine::Component>& component) {
    return dynamic_cast<ITextTarget*>(component.Get());
}

// An engine text component seen as a text output.
template <class Text, ITextTarget::Surface kSurface>
class EngineText final : public ITextTarget {
public:
    explicit EngineText(Text* text) : text_(text) {}
    void SetText(std::string text) override {
        if (Text* t = text_.Get()) t->SetText(std::move(text));
    }
    void SetColor(Engine::Color color) override {
        if (Text* t = text_.Get()) t->SetColor(color);
    }
    Surface TextSurface() const override { return kSurface; }
    bool alive() const { return static_cast<bool>(text_); }

private:
    // A Ref rather than a plain pointer, so that the adapter can outlast the text component and
    // then do nothing.
    Engine::Ref<Text> text_;
};

using InterfaceText = EngineText<Engine::UI::Text, ITextTarget::Surface::Interface>;
using WorldText = EngineText<Engine::TextLabel, ITextTarget::Surface::World>;

// The cast is unchecked. It holds because FindOutputs puts only an InterfaceText in uiAdapter_ and
// only a WorldText in meshAdapter_; keep the pairing when changing either.
template <class Adapter>
ITextTarget* Alive(const std::unique_ptr<ITextTarget>& adapter) {
    return adapter && static_cast<const Adapter&>(*adapter).alive() ? adapter.get() : nullptr;
}

}  // namespace

void UILocalization::Key(std::string key) {
    _key = std::move(key);
    Localize();
}

void UILocalization::Start() { Initialize(); }

void UILocalization::OnDestroy() {
    // Only a service that is still alive: reading Instance() here could build a new one while the
    // scene is being torn down.
    if (LocalizationService* service = service_.Get()) service->OnChangeLocalization.Remove(subscription_);
    subscription_ = {};
}

void UILocalization::Initialize() {
    if (LocalizationService* service = LocalizationService::Instance()) {
        // When Initialize runs again, the earlier subscription is removed first; otherwise one
        // language change would call this component twice.
        if (LocalizationService* previous = service_.Get()) previous->OnChangeLocalization.Remove(subscription_);
        service_ = service;
        // The callback captures this, so it must be removed before the component goes away, which
        // OnDestroy does.
        subscription_ = service->OnChangeLocalization.Add([this] { OnChangeLocalization(); });
    }
    FindOutputs();
    Localize();
}

void UILocalization::OnChangeLocalization() { Localize(); }

bool UILocalization::IsHasOutputHelper() {
    FindOutputs();
    return UiText() || MeshText();
}

// A component that is an ITextTarget itself takes precedence over the engine text's adapter, so
// with both on the object only the former is written.
ITextTarget* UILocalization::UiText() const {
    if (ITextTarget* target = AsTarget(uiText_)) return target;
    return Alive<InterfaceText>(uiAdapter_);
}

ITextTarget* UILocalization::MeshText() const {
    if (ITextTarget* target = AsTarget(meshText_)) return target;
    return Alive<WorldText>(meshAdapter_);
}

void UILocalization::FindOutputs() {
    // All four slots are emptied first, so a repeated lookup drops outputs that have since left
    // the object and can fill each slot afresh.
    uiText_.Reset();
    meshText_.Reset();
    uiAdapter_.reset();
    meshAdapter_.reset();
    for (const auto& component : gameObject().components()) {
        // The first engine text of each kind wins. A further one falls through to the ITextTarget
        // test below and is passed over unless it is one.
        if (auto* text = dynamic_cast<Engine::UI::Text*>(component.get()); text && !uiAdapter_) {
            uiAdapter_ = std::make_unique<InterfaceText>(text);
            continue;
        }
        if (auto* label = dynamic_cast<Engine::TextLabel*>(component.get()); label && !meshAdapter_) {
            meshAdapter_ = std::make_unique<WorldText>(label);
            continue;
        }
        const auto* target = dynamic_cast<const ITextTarget*>(component.get());
        if (!target) continue;
        Engine::Ref<Engine::Component>& slot =
            target->TextSurface() == ITextTarget::Surface::World ? meshText_ : uiText_;
        // Here too the first component found for a surface keeps the slot.
        if (!slot) slot = component.get();
    }
}

void UILocalization::Localize() {
    if (LocalizationService* service = LocalizationService::Instance()) SetTextValue(service->GetTextByKey(_key));
}

void UILocalization::SetTextValue(const std::string& text) {
    // Line breaks are resolved once for both outputs, which get the same final string.
    std::string shown = ParceText(text);
    if (isNeedAllUpper) shown = Engine::TextCase::ToUpper(shown, Engine::DeviceLanguage::LocaleId());
    ITextTarget* uiText = UiText();
    ITextTarget* meshText = MeshText();
    if (uiText) uiText->SetText(shown);
    if (meshText) meshText->SetText(shown);
    // Compared with the key as written, so an upper-cased placeholder of a lower-case key is not
    // recognised and keeps its colour.
    if (shown == "[EMPTY]" || shown == "[ERROR KEY " + _key + "]") {
        if (uiText) uiText->SetColor(kMissingTextColor);
        if (meshText) meshText->SetColor(kMissingTextColor);
    }
}

std::string UILocalization::ParceText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The service upper-cases every text it returns, so a file's backslash-n arrives here as
        // backslash-N.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'N')) {
            // Both characters are consumed for the one line break. A backslash at the very end, or
            // before another letter, is copied as it stands.
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace Oru::Localization
