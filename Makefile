# The two commands of a new machine: `make play` and `make test`.
.PHONY: play test build release debug bench gallery clean

play: release
	./build/release/src/app/korvane

release:
	scripts/setup
	cmake --preset release
	cmake --build --preset release

# The suite twice: under the sanitizers, then optimised as the game ships (memory reuse and
# timing differ there). The optimised build also compiles the benchmarks.
test:
	scripts/setup
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan
	cmake --preset release-tests
	cmake --build --preset release-tests
	ctest --preset release-tests

debug:
	scripts/setup
	cmake --preset debug
	cmake --build --preset debug

# Every screen in each of its states, as pictures with an index: build/gallery/index.html.
gallery: release
	python3 tools/gallery/make_gallery.py build/release/src/app/korvane build/gallery

bench:
	scripts/setup
	cmake --preset bench
	cmake --build --preset bench

clean:
	rm -rf build
