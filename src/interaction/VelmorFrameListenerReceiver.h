#pragma once
// The frame listener's receiver of dispatched events: each handler hands one kind of effect to the subsystem that
// owns it. Which events reach which handler is the dispatcher's decision (EventDispatcher.cpp).
#include "interaction/VelmorFrameListener.h"

namespace zemora {

class VelmorFrameListener::Receiver : public EventReceiver {
public:
    explicit Receiver(VelmorFrameListener& listener) : mListener(listener) {}

    void scopeControlEvent(QueuedEvent& event) override;
    void pictureControlEvent(QueuedEvent& event) override;
    void cameraEvent(QueuedEvent& event) override;
    void guiEvent(QueuedEvent& event) override;
    void sessionEvent(QueuedEvent& event) override;
    void snapshotEvent(QueuedEvent& event) override;
    void handsetEvent(QueuedEvent& event) override;
    void actionPerformed(const QueuedEvent& event) override;
    void recordEvent(const QueuedEvent& event) override;

private:
    VelmorFrameListener& mListener;
};

} // namespace zemora
