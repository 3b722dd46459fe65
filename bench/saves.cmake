# Saves into a folder that holds many other files: the cost of a save must not grow with them.
add_executable(bench_saves saves_bench.cpp)
target_link_libraries(bench_saves PRIVATE vx_platform benchmark::benchmark)
