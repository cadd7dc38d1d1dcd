#include "economy/MoneyViewer.h"

#include "economy/StringParser.h"
#include "fish/BaitScript.h"
#include "platform/ui/UIText.h"

void MoneyViewer::Init() {
    BaitScript* bait = BaitScript::instance;
    smoothIntChanger.Init(bait ? bait->earnings : 0);
    Show();
    if (bait) bait->AddMoneyListener(this);
}

void MoneyViewer::OnMoneyChange(int64_t newMoney, int64_t) { smoothIntChanger.SetNewValue(newMoney); }

void MoneyViewer::UpdateMoney() {
    if (smoothIntChanger.UpdateValue()) Show();
}

void MoneyViewer::Detach() {
    if (BaitScript::instance) BaitScript::instance->RemoveMoneyListener(this);
}

void MoneyViewer::Show() {
    if (moneyText) moneyText->SetText(prefix + StringParser::GetMoneyStringFormat(smoothIntChanger.CurValue()));
}
