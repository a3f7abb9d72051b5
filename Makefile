# The two commands of a new machine: `make play` and `make test`.
.PHONY: play test build release debug bench gallery clean

play: release
	./build/release/src/app/korvane

release:
	scripts/setup
	cmake --preset release
	cmake --build --preset release

test:
	scripts/setup
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

debug:
	scripts/setup
	cmake --preset debug
	cmake --build --preset debug

# Every screen's pictures in each of its states, drawn headless into build/gallery/.
gallery:
	scripts/setup
	cmake --preset asan
	cmake --build --preset asan
	KORVANE_GALLERY_DIR=$(CURDIR)/build/gallery ctest --preset asan -R Gallery

bench:
	scripts/setup
	cmake --preset bench
	cmake --build --preset bench

clean:
	rm -rf build
