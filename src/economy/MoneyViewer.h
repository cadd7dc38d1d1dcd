#pragma once

#include <string>

#include "core/IMoneyListener.h"
#include "economy/SmoothInt64Changer.h"
#include "platform/scene/Object.h"

namespace Engine::UI {
class Text;
}
class Wallet;

// The money label of the upgrade panel: follows the wallet and rolls the shown amount towards it.
class MoneyViewer : public IMoneyListener {
public:
    Engine::Ref<Wallet> wallet;
    Engine::Ref<Engine::UI::Text> moneyText;
    SmoothInt64Changer smoothIntChanger;
    // Written in front of the grouped amount.
    std::string prefix = "$ ";

    void Init();
    void OnMoneyChange(int64_t newMoney, int64_t oldMoney) override;
    void UpdateMoney();
    void Detach();

private:
    void Show();
};
