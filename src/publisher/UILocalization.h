#pragma once

#include <memory>
#include <string>

#include "core/CallbackList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "publisher/ITextTarget.h"
#include "publisher/LocalizationService.h"

namespace Oru::Localization {

// Shows the localized text of one key on the text outputs of its own object (the engine's
// interface text and world text label, or any ITextTarget component), from its start on, and again after every change of language. A backslash-n in a text
// becomes a line break here. A missing or empty key shows its placeholder text in red.
class UILocalization : public Engine::Component {
public:
    // Set in the scene: upper-cases the shown text once more, placeholders included.
    bool isNeedAllUpper = false;

    const std::string& Key() const { return _key; }
    // Stores the key and shows its text at once.
    void Key(std::string key);

    void Start() override;
    void OnDestroy() override;

    // Runs at start: subscribes to the service (creating it when the scene has none), finds the
    // outputs and shows the text.
    void Initialize();
    void OnChangeLocalization();

    // Looks the outputs up again; true when the object has at least one. For checking a scene.
    bool IsHasOutputHelper();

    // The outputs found at start (or by IsHasOutputHelper): the interface text and the world text
    // of the object; null when it has none or it was destroyed.
    ITextTarget* UiText() const;
    ITextTarget* MeshText() const;

private:
    void FindOutputs();
    void Localize();
    void SetTextValue(const std::string& text);
    static std::string ParceText(const std::string& text);

    std::string _key;
    Engine::Ref<Engine::Component> uiText_;
    Engine::Ref<Engine::Component> meshText_;
    // Stand-ins that let the engine's own text components serve as outputs.
    std::unique_ptr<ITextTarget> uiAdapter_;
    std::unique_ptr<ITextTarget> meshAdapter_;
    Engine::Ref<LocalizationService> service_;
    Core::CallbackToken subscription_;
};

}  // namespace Oru::Localization
