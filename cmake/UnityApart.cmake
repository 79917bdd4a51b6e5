# Sources that stay out of the unity batches: each defines a file-local helper
# (a constant, a small function or type in an unnamed namespace) under a name that
# another source of the same target also defines, which a batch would see twice, or
# brings a namespace's names into the file (using namespace), which in a batch would
# reach the sources after it, or includes the headers of many subsystems, whose
# global names (unscoped enumerators such as Via) meet those another source of its
# batch includes. A new source that clashes in a batch goes on this list (or gets a
# name of its own for its helper).
function(rudevi_unity_apart)
  if(NOT RUDEVI_UNITY)
    return()
  endif()
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/ibis/package/package_rlc.cpp
    ${PROJECT_SOURCE_DIR}/src/ibis/reader/ibis_to_schematic.cpp
    ${PROJECT_SOURCE_DIR}/src/ibis/reader/ibis_viewer.cpp
    ${PROJECT_SOURCE_DIR}/src/ibis/reader/package_map.cpp
    ${PROJECT_SOURCE_DIR}/src/ibis/reader/package_map_style.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/src/ibis
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/interconnect/cavity/cavity_model.cpp
    ${PROJECT_SOURCE_DIR}/src/interconnect/lines/D_Fem.cpp
    ${PROJECT_SOURCE_DIR}/src/interconnect/lines/coupled_lines.cpp
    ${PROJECT_SOURCE_DIR}/src/interconnect/lines/interco_listing.cpp
    ${PROJECT_SOURCE_DIR}/src/interconnect/lines/line_loads.cpp
    ${PROJECT_SOURCE_DIR}/src/interconnect/lines/line_subcircuit.cpp
    ${PROJECT_SOURCE_DIR}/src/interconnect/lines/planar_lines.cpp
    ${PROJECT_SOURCE_DIR}/src/interconnect/lines/skin_networks.cpp
    ${PROJECT_SOURCE_DIR}/src/interconnect/lines/wire_lines.cpp
    ${PROJECT_SOURCE_DIR}/src/interconnect/planes/D_PGPlane_board.cpp
    ${PROJECT_SOURCE_DIR}/src/interconnect/planes/D_PGPlane_files.cpp
    ${PROJECT_SOURCE_DIR}/src/interconnect/planes/D_PGPlane_loads.cpp
    ${PROJECT_SOURCE_DIR}/src/interconnect/planes/D_PGPlane_results.cpp
    ${PROJECT_SOURCE_DIR}/src/interconnect/planes/D_PGPlane_solver.cpp
    ${PROJECT_SOURCE_DIR}/src/interconnect/planes/pg_plane_impedance.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/src/interconnect
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/nearfield/scan/scan_placement.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/src/nearfield
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/package/bga/bga_design.cpp
    ${PROJECT_SOURCE_DIR}/src/package/extraction/D_Pck.cpp
    ${PROJECT_SOURCE_DIR}/src/package/extraction/capacitance_mesh.cpp
    ${PROJECT_SOURCE_DIR}/src/package/model/draw_ops.cpp
    ${PROJECT_SOURCE_DIR}/src/package/model/geo_file.cpp
    ${PROJECT_SOURCE_DIR}/src/package/model/geometry_model.cpp
    ${PROJECT_SOURCE_DIR}/src/package/model/lead_generators.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/src/package
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/passives/fits/passive_fits_multi.cpp
    ${PROJECT_SOURCE_DIR}/src/passives/fits/passive_fits_simple.cpp
    ${PROJECT_SOURCE_DIR}/src/passives/model/passive_impedance.cpp
    ${PROJECT_SOURCE_DIR}/src/passives/windows/D_Passive_input.cpp
    ${PROJECT_SOURCE_DIR}/src/passives/windows/D_Passive_model.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/src/passives
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/platform/shell.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/sound.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/src/platform
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/radiated/immunity/D_RadImmun.cpp
    ${PROJECT_SOURCE_DIR}/src/radiated/immunity/nf_probe.cpp
    ${PROJECT_SOURCE_DIR}/src/radiated/immunity/ri_farfield.cpp
    ${PROJECT_SOURCE_DIR}/src/radiated/immunity/ri_setup.cpp
    ${PROJECT_SOURCE_DIR}/src/radiated/immunity/ri_sweep.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/src/radiated
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/schematic/drawing.cpp
    ${PROJECT_SOURCE_DIR}/src/schematic/extraction.cpp
    ${PROJECT_SOURCE_DIR}/src/schematic/rotate_flip.cpp
    ${PROJECT_SOURCE_DIR}/src/schematic/schematic_file.cpp
    ${PROJECT_SOURCE_DIR}/src/schematic/selection_edit.cpp
    ${PROJECT_SOURCE_DIR}/src/schematic/technology.cpp
    ${PROJECT_SOURCE_DIR}/src/schematic/undo_naming.cpp
    ${PROJECT_SOURCE_DIR}/src/schematic/view.cpp
    ${PROJECT_SOURCE_DIR}/src/schematic/view_commands.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/src/schematic
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/simresults/ac_file.cpp
    ${PROJECT_SOURCE_DIR}/src/simresults/print_table.cpp
    ${PROJECT_SOURCE_DIR}/src/simresults/printed_columns.cpp
    ${PROJECT_SOURCE_DIR}/src/simresults/raw_file.cpp
    ${PROJECT_SOURCE_DIR}/src/simresults/sim_result.cpp
    ${PROJECT_SOURCE_DIR}/src/simresults/sweep_table.cpp
    ${PROJECT_SOURCE_DIR}/src/simresults/tran_file.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/src/simresults
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/sparam/data/network_conversion.cpp
    ${PROJECT_SOURCE_DIR}/src/sparam/data/sparam_matrix.cpp
    ${PROJECT_SOURCE_DIR}/src/sparam/deembed/deembed_graph.cpp
    ${PROJECT_SOURCE_DIR}/src/sparam/viewer/sparam_chart.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/src/sparam
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/spectrum/emission/D_EnvSpectr.cpp
    ${PROJECT_SOURCE_DIR}/src/spectrum/emission/D_Fourier.cpp
    ${PROJECT_SOURCE_DIR}/src/spectrum/emission/D_Fourier_display.cpp
    ${PROJECT_SOURCE_DIR}/src/spectrum/emission/D_Fourier_input.cpp
    ${PROJECT_SOURCE_DIR}/src/spectrum/emission/D_Fourier_spectrum.cpp
    ${PROJECT_SOURCE_DIR}/src/spectrum/emission/spectrum_table.cpp
    ${PROJECT_SOURCE_DIR}/src/spectrum/fft/fft_measurement.cpp
    ${PROJECT_SOURCE_DIR}/src/spectrum/generators/D_Generator.cpp
    ${PROJECT_SOURCE_DIR}/src/spectrum/generators/pwl_generators.cpp
    ${PROJECT_SOURCE_DIR}/src/spectrum/spectrogram/wav_writer.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/src/spectrum
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/spice/netlist/netlist_probes.cpp
    ${PROJECT_SOURCE_DIR}/src/spice/run/simulation_outcome.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/src/spice
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/util/fichier.cpp
    ${PROJECT_SOURCE_DIR}/src/util/matrices.cpp
    ${PROJECT_SOURCE_DIR}/src/util/points.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/src/util
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/viewers/D_IVt.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/src/viewers
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/tests/app/gui/program_windows_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/common/reset_each_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/ibis/package/ngspice/package_subcircuit_ngspice_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/ibis/reader/gui/ibis_window_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/interconnect/planes/gui/pg_plane_window_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/sparam/deembed/gui/deembed_window_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/spectrum/fft/gui/fft_window_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/spectrum/gui/result_file_timing_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/viewers/gui/ivt_window_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/interconnect/cavity/cavity_model_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/interconnect/lines/trend_loads_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/interconnect/planes/pg_plane_files_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/interconnect/planes/pg_plane_impedance_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/interconnect/planes/pg_plane_spice_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/nearfield/fields/field_compute_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/nearfield/loops/loop_mesh_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/package/model/geo_file_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/passives/fits/passive_fits_multi_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/passives/fits/passive_fits_simple_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/passives/lc/lc_resonator_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/passives/model/passive_analysis_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/passives/model/passive_impedance_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/passives/model/passive_testbench_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/radiated/immunity/ri_farfield_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/schematic/drawing_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/schematic/undo_naming_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/simresults/print_table_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/sparam/analysis/sparam_trend_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/sparam/data/peer/sparam_convert_peer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/sparam/data/sparam_matrix_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/sparam/deembed/deembed_graph_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/sparam/deembed/deembed_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/sparam/deembed/peer/deembed_peer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/sparam/touchstone/peer/touchstone_field_solver_peer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/sparam/touchstone/peer/touchstone_one_port_peer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/sparam/touchstone/peer/touchstone_peer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/sparam/touchstone/peer/touchstone_round_trip_peer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/sparam/touchstone/touchstone_standard_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/sparam/touchstone/touchstone_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/sparam/viewer/sparam_chart_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/spectrum/emission/emission_spectrum_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/spectrum/fft/fft_tools_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/spectrum/generators/waveform_equation_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/spectrum/susceptibility/threshold_extraction_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/spice/netlist_control_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/spice/netlist_editor_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/spice/netlist_elements_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/spice/netlist_writer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/spice/simulation_outcome_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/util/points_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/util/rounding_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/util/scalar_math_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/util/transform_reference_test.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/tests
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
