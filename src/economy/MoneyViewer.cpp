/*
 * Hands each balance change to the changer as a new target and redraws the label only when
 * UpdateValue returns true. Init must come first, since it registers for those changes; Detach
 * ends them.
 */
#include "economy/MoneyViewer.h"

#include "economy/StringParser.h"
#include "economy/Wallet.h"
#include "platform/ui/UIText.h"

void MoneyViewer::Init() {
    smoothIntChanger.Init(wallet->Earnings());
    Show();
    wallet->AddMoneyListener(this);
}

void MoneyViewer::OnMoneyChange(int64_t newMoney, int64_t) { smoothIntChanger.SetNewValue(newMoney); }

void MoneyViewer::UpdateMoney() {
    if (smoothIntChanger.UpdateValue()) Show();
}

void MoneyViewer::Detach() {
    // The wallet may be gone first when the scene is torn down.
    if (wallet) wallet->RemoveMoneyListener(this);
}

void MoneyViewer::Show() {
    if (moneyText) moneyText->SetText(prefix + StringParser::GetMoneyStringFormat(smoothIntChanger.CurValue()));
}
