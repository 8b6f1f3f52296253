// A memo of decoded pictures that never grows past a fixed number of
// entries: its keys come from game memory, which cheat codes can write, so
// without a bound a run could fill it with every key there is. When full it
// starts again from empty (the next draws decode what they show once more).
// A key without a picture is remembered as a null entry: a miss holds no
// pixels.
#pragma once

#include <cstddef>
#include <map>
#include <memory>

namespace ent {

template <class K, class V>
class CacheAcotada {
public:
    explicit CacheAcotada(std::size_t limite) : limite_(limite) {}

    // The picture of `clave`, made by `hacer()` (a std::unique_ptr<V>, null
    // when there is none) the first time it is asked for; null for a miss.
    template <class F>
    const V* obtener(const K& clave, F&& hacer) {
        if (const auto it = entradas_.find(clave); it != entradas_.end()) return it->second.get();
        if (entradas_.size() >= limite_) entradas_.clear();
        return entradas_.emplace(clave, hacer()).first->second.get();
    }

    bool contiene(const K& clave) const { return entradas_.count(clave) != 0; }
    std::size_t size() const { return entradas_.size(); }
    std::size_t limite() const { return limite_; }
    void clear() { entradas_.clear(); }

private:
    std::size_t limite_;
    std::map<K, std::unique_ptr<V>> entradas_;
};

}  // namespace ent
