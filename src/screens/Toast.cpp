#include "screens/Toast.h"

#include "platform/core/Log.h"
#include "platform/ui/Text.h"

void Toast::OnCreate()
{
    if (holder) holder->SetActive(false);
}

void Toast::ShowToast(const std::string& txt, float duration) { StartSequence(ToastCo(txt, duration)); }

void Toast::ShowToast(const std::string& txt)
{
    if (holder) holder->SetActive(true);
    if (text) text->text = txt;
    isShowing = true;
    engine::EventLog::Toast(txt);
}

void Toast::HideToast()
{
    if (holder) holder->SetActive(false);
    isShowing = false;
}

// Every waiting message looks at the flag at the end of each frame; the first to find it clear
// takes the strip and sets it again, so the rest keep waiting their turn.
engine::Sequence Toast::ToastCo(std::string txt, float delay)
{
    while (isShowing) co_await engine::EndOfFrame();
    ShowToast(txt);
    co_await engine::Seconds(delay);
    HideToast();
}
