/*
 * Keeps a fixed table of slots that move from Queued through Decoding to Decoded under one mutex
 * and one condition variable. A single worker thread takes queued slots, lowest index first, while
 * a caller that wants a result claims its own queued slot or waits for the thread that has it.
 * Whoever moves a slot to Decoding owns that decode, so two threads never decode the same slot at
 * once.
 */
#include "platform/sdl/sound_decodes.h"

#include <SDL_mixer.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace {

enum SlotState { Unused, Queued, Decoding, Decoded };

struct Slot {
    std::atomic<int> state{Unused};
    SoundBytes sound;
    Mix_Chunk* chunk = nullptr;
};

Slot slots[MaxDecodedSounds];
std::mutex lock;
std::condition_variable changed;
// On the heap: a thread still running at exit ends the program no other way.
std::thread* worker = nullptr;
bool stopping = false;

// Decodes `slot`, which the caller took from Queued to Decoding, with the
// lock held on entry and exit but not while decoding.
void DecodeSlot(std::unique_lock<std::mutex>& held, Slot& slot) {
    // Taken out while the lock is still held, so the decode reads a local that no other thread can
    // reach.
    SoundBytes sound = std::move(slot.sound);
    slot.sound = {};
    held.unlock();
    Mix_Chunk* chunk = DecodeSoundBytes(sound);
    sound = {};
    held.lock();
    slot.chunk = chunk;
    // Comes after the chunk is stored: this release pairs with the acquire loads below, which let
    // DecodedSound read the chunk without the lock.
    slot.state.store(Decoded, std::memory_order_release);
    changed.notify_all();
}

Slot* FirstQueued() {
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_relaxed) == Queued) {
            return &slot;
        }
    }
    return nullptr;
}

void DecodeInTurn() {
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
        Slot* next = nullptr;
        // The condition is tested before sleeping, so slots queued before the thread started are
        // found too.
        changed.wait(held, [&next] { return stopping || (next = FirstQueued()) != nullptr; });
        if (stopping) {
            return;
        }
        next->state.store(Decoding, std::memory_order_relaxed);
        DecodeSlot(held, *next);
    }
}

}  // namespace

void QueueSoundDecode(int slot, SoundBytes sound) {
    std::lock_guard<std::mutex> held(lock);
    slots[slot].sound = std::move(sound);
    slots[slot].chunk = nullptr;
    slots[slot].state.store(Queued, std::memory_order_relaxed);
    changed.notify_all();
}

void StartSoundDecodes() {
    if (worker != nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> held(lock);
        stopping = false;
    }
    worker = new std::thread(DecodeInTurn);
}

Mix_Chunk* DecodedSound(int slot) {
    Slot& wanted = slots[slot];
    if (wanted.state.load(std::memory_order_acquire) == Decoded) {
        return wanted.chunk;
    }
    std::unique_lock<std::mutex> held(lock);
    // Looked at again under the lock, since the worker may have claimed the slot after the first
    // test.
    if (wanted.state.load(std::memory_order_relaxed) == Queued) {
        wanted.state.store(Decoding, std::memory_order_relaxed);
        DecodeSlot(held, wanted);
    }
    // An Unused slot passes at once and gives its null chunk.
    changed.wait(held,
                 [&wanted] { return wanted.state.load(std::memory_order_relaxed) != Decoding; });
    return wanted.chunk;
}

bool SoundDecoded(int slot) {
    return slots[slot].state.load(std::memory_order_acquire) == Decoded;
}

void StopSoundDecodes() {
    if (worker == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> held(lock);
        stopping = true;
        changed.notify_all();
    }
    // Joined with the lock released, because the worker needs it to store its last sound and see
    // the flag.
    worker->join();
    delete worker;
    worker = nullptr;
}

void FreeDecodedSounds() {
    // The worker goes first: the loop below changes slots without the lock.
    StopSoundDecodes();
    for (Slot& slot : slots) {
        Mix_FreeChunk(slot.chunk);
        slot.chunk = nullptr;
        slot.sound = {};
        slot.state.store(Unused, std::memory_order_relaxed);
    }
}
